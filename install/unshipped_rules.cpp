/*
 * Decides which files an earlier install wrote should go before this run's copy. The shipped
 * targets are sorted once by index, ignoring case, and each file line of the record is looked up
 * in them by binary search.
 */
#include "install/unshipped_rules.h"

#include "platform/platform.h"
#include "support/files.h"
#include "support/index_sort.h"
#include "support/name_case.h"
#include "uninstall_data/record_time_rules.h"

namespace {

bool NameBefore(int32_t a, int32_t b, const void* names) {
    const Text* texts = static_cast<const Text*>(names);
    return CompareTextNoCase(texts[a], texts[b]) < 0;
}

}  // namespace

std::vector<Text> FilesToDrop(const InstallRecord& earlier, const std::vector<Text>& shipped) {
    std::vector<Text> drop;
    // Sorted once: a large package against a large record.
    std::vector<int32_t> order(shipped.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int32_t>(k);
    SortIndices(order.data(), order.size(), NameBefore, shipped.data());
    for (const RecordItem& item : earlier.items) {
        if (item.kind != RecordKind::File) continue;
        size_t low = 0, high = order.size();
        // This is a lower bound: low ends at the first sorted target not below item.path, and a
        // match there means the file ships.
        while (low < high) {
            size_t mid = (low + high) / 2;
            if (CompareTextNoCase(shipped[static_cast<size_t>(order[mid])], item.path) < 0)
                low = mid + 1;
            else
                high = mid;
        }
        bool ships = low < order.size() && CompareTextNoCase(shipped[static_cast<size_t>(order[low])], item.path) == 0;
        uint64_t size = 0;
        uint32_t time = 0;
        // Only an unshipped file still present at its recorded size and time is dropped; the
        // search's local time is turned to UTC before it is compared.
        if (!ships && IsExistingFile(item.path, &size, &time) && size == item.size &&
            RecordedTimeMatches(item.time, earlier.localTimes, PlatUtcDosTime(time)))
            drop.push_back(item.path);
    }
    return drop;
}
