/*
 * Collects the file and backup paths of other installations' records into one text buffer with an
 * index of start offsets, so a removal can ask whether another product still names a path.
 * AddNamedPaths appends canonical upper-case paths, with a size-and-time stamp for a proven
 * record, and marks the index unsorted. The first lookup after that sorts the offsets by path, and
 * every lookup then binary-searches them. IsNamedElsewhere needs only a path match, while
 * IsWrittenElsewhere walks the entries with that path for a matching stamp.
 * UninstallerFolderOfEntry separately takes the uninstaller's folder from an entry's command line.
 */
#include "uninstall/shared_file_rules.h"

#include <algorithm>
#include <cstdlib>

#include "support/index_sort.h"
#include "support/paths.h"
#include "support/strings.h"
#include "uninstall/recorded_file_rules.h"
#include "uninstall/removal_rules.h"
#include "uninstall_data/log_format.h"

namespace {

// Pointer arithmetic, not substr: the programs carry no exception code.
// tail: the stamp after the path, when a proven record gave one.
std::string_view PathAt(const NamedPaths& named, int32_t start, std::string_view* tail = nullptr) {
    // Every entry in all ends with '\n', so both scans below stop inside the buffer.
    const char* from = named.all.data() + start;
    const char* end = from;
    while (*end != '\n' && *end != '\t') ++end;
    // A tab ends the path when a stamp follows, and the stamp runs to the newline; tail stays
    // empty when end is already at the newline.
    const char* stamp = end;
    while (*stamp != '\n') ++stamp;
    if (tail) *tail = end == stamp ? std::string_view() : std::string_view(end + 1, static_cast<size_t>(stamp - end - 1));
    return std::string_view(from, static_cast<size_t>(end - from));
}

std::string_view At(const NamedPaths& named, int32_t k) { return PathAt(named, named.starts[k]); }

// a and b are offsets into all, compared by the path before any stamp, so equal paths with
// different stamps sort next to each other.
bool PathBefore(int32_t a, int32_t b, const void* named) {
    return PathAt(*static_cast<const NamedPaths*>(named), a) < PathAt(*static_cast<const NamedPaths*>(named), b);
}

void Sort(NamedPaths& named) {
    SortIndices(named.starts, static_cast<size_t>(named.count), PathBefore, &named);
    named.sorted = true;
}

}  // namespace

NamedPaths::~NamedPaths() { std::free(starts); }

void AddNamedPaths(NamedPaths& named, const InstallRecord& other, bool proven) {
    for (const RecordItem& item : other.items) {
        if (item.kind != RecordKind::File && item.kind != RecordKind::Backup) continue;
        Text path = UpperText(CanonicalPath(item.path));
        if (path.empty()) continue;
        // The index doubles from 256 entries; when realloc fails, the rest of this record's items
        // are not added and the entries already there stay as they were.
        if (named.count == named.capacity) {
            int32_t capacity = named.capacity ? 2 * named.capacity : 256;
            void* grown = std::realloc(named.starts, sizeof(int32_t) * static_cast<size_t>(capacity));
            if (!grown) return;
            named.starts = static_cast<int32_t*>(grown);
            named.capacity = capacity;
        }
        // The offset is taken before the append, so it points at the first character of this path.
        named.starts[named.count++] = static_cast<int32_t>(named.all.size());
        named.all += path;
        // A first record's local times match only within a zone's offset: no stamp to compare.
        if (proven && !other.localTimes) named.all += "\t" + FileStampText(item.size, item.time);
        named.all += '\n';
        // Any addition breaks the order; FirstNaming sorts again on the next lookup.
        named.sorted = false;
    }
}

namespace {

// The first of the entries for path, or count when none names it.
int32_t FirstNaming(NamedPaths& named, const Text& key) {
    // With no entries 0 equals count, which callers read as not found.
    if (named.count == 0) return 0;
    if (!named.sorted) Sort(named);
    // Lower-bound search: low ends at the first entry not less than key, e.g. entries A, B, B, C
    // and key B give 1.
    int32_t low = 0, high = named.count;
    while (low < high) {
        int32_t mid = low + (high - low) / 2;
        if (At(named, mid) < key.view())
            low = mid + 1;
        else
            high = mid;
    }
    return low < named.count && At(named, low) == key.view() ? low : named.count;
}

}  // namespace

bool IsNamedElsewhere(NamedPaths& named, const Text& path) {
    return FirstNaming(named, UpperText(CanonicalPath(path))) < named.count;
}

bool IsWrittenElsewhere(NamedPaths& named, const Text& path, uint64_t size, uint32_t utcTime) {
    Text key = UpperText(CanonicalPath(path)), stamp = FileStampText(size, utcTime);
    // After sorting, entries with the same path are adjacent, so the scan ends at the first
    // different path.
    for (int32_t k = FirstNaming(named, key); k < named.count; ++k) {
        std::string_view tail;
        if (PathAt(named, named.starts[k], &tail) != key.view()) break;
        if (tail == stamp.view()) return true;
    }
    return false;
}

Text UninstallerFolderOfEntry(const Text& uninstallString) {
    Text program = TrimBlanks(uninstallString);
    // A quoted program runs to the closing quote; an unclosed quote gives no folder.
    if (program.front() == '"') {
        size_t close = program.Find('"', 1);
        if (close == Text::npos) return Text();
        program = program.Sub(1, close - 1);
    } else {
        size_t blank = program.Find(' ');
        // A bare path with blanks has no argument after it: the entry of an application with ~u.
        if (blank != Text::npos && CompareTextNoCase(FileNamePart(program), kUninstallerFileName) != 0)
            program = program.Sub(0, blank);
    }
    // Only a program whose file name is the uninstaller's, ignoring case, yields a folder;
    // FilePathPart's result is returned only when it canonicalizes to something.
    if (CompareTextNoCase(FileNamePart(program), kUninstallerFileName) != 0) return Text();
    Text folder = FilePathPart(program);
    return CanonicalPath(folder).empty() ? Text() : folder;
}
