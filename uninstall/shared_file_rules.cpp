#include "uninstall/shared_file_rules.h"

#include <algorithm>
#include <cstdlib>

#include "support/index_sort.h"
#include "support/paths.h"
#include "support/strings.h"
#include "uninstall/removal_rules.h"
#include "uninstall_data/log_format.h"

namespace {

// Pointer arithmetic, not substr: the programs carry no exception code.
std::string_view PathAt(const NamedPaths& named, int32_t start) {
    size_t from = static_cast<size_t>(start);
    return std::string_view(named.all.data() + from, named.all.Find('\n', from) - from);
}

std::string_view At(const NamedPaths& named, int32_t k) { return PathAt(named, named.starts[k]); }

bool PathBefore(int32_t a, int32_t b, const void* named) {
    return PathAt(*static_cast<const NamedPaths*>(named), a) < PathAt(*static_cast<const NamedPaths*>(named), b);
}

void Sort(NamedPaths& named) {
    SortIndices(named.starts, static_cast<size_t>(named.count), PathBefore, &named);
    named.sorted = true;
}

}  // namespace

NamedPaths::~NamedPaths() { std::free(starts); }

void AddNamedPaths(NamedPaths& named, const InstallRecord& other) {
    for (const RecordItem& item : other.items) {
        if (item.kind != RecordKind::File && item.kind != RecordKind::Backup) continue;
        Text path = UpperText(CanonicalPath(item.path));
        if (path.empty()) continue;
        if (named.count == named.capacity) {
            int32_t capacity = named.capacity ? 2 * named.capacity : 256;
            void* grown = std::realloc(named.starts, sizeof(int32_t) * static_cast<size_t>(capacity));
            if (!grown) return;
            named.starts = static_cast<int32_t*>(grown);
            named.capacity = capacity;
        }
        named.starts[named.count++] = static_cast<int32_t>(named.all.size());
        named.all += path;
        named.all += '\n';
        named.sorted = false;
    }
}

bool IsNamedElsewhere(NamedPaths& named, const Text& path) {
    if (named.count == 0) return false;
    if (!named.sorted) Sort(named);
    Text key = UpperText(CanonicalPath(path));
    int32_t low = 0, high = named.count;
    while (low < high) {
        int32_t mid = low + (high - low) / 2;
        if (At(named, mid) < key.view())
            low = mid + 1;
        else
            high = mid;
    }
    return low < named.count && At(named, low) == key.view();
}

Text UninstallerFolderOfEntry(const Text& uninstallString) {
    Text program = TrimBlanks(uninstallString);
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
    // Canonical, so that the name follows a "\" of a full path, never a drive's ":".
    Text full = CanonicalPath(program), folder = FilePathPart(full);
    if (folder.empty() || folder.back() != '\\' || CompareTextNoCase(FileNamePart(full), kUninstallerFileName) != 0)
        return Text();
    return folder;
}
