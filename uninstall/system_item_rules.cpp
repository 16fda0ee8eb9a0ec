#include "uninstall/system_item_rules.h"

#include "support/paths.h"
#include "support/strings.h"

namespace {

// Greedy, going back only to the last "*": no pattern takes more than
// length times length steps.
bool Matches(const char* p, const char* n) {
    const char *star = nullptr, *resume = nullptr;
    while (*n) {
        if (*p == '*') {
            star = p++;
            resume = n;
        } else if (*p && (*p == '?' || *p == *n)) {
            ++p;
            ++n;
        } else if (star) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (*p == '*') ++p;
    return !*p;
}

}  // namespace

bool NameMatches(const Text& pattern, const Text& name) {
    Text p = UpperText(pattern), n = UpperText(name);
    // A dotless name matches "*.*" as the search matched it for the copy.
    if (p.size() >= 2 && p[p.size() - 2] == '.' && p[p.size() - 1] == '*' && n.Find('.') == Text::npos &&
        Matches(p.Sub(0, p.size() - 2).c_str(), n.c_str()))
        return true;
    return Matches(p.c_str(), n.c_str());
}

bool IsInSystemFolders(const Text& full, const RemovalFolders& folders) {
    for (const Text* folder : {&folders.windows, &folders.system}) {
        Text canonical = CanonicalPath(*folder);
        if (!canonical.empty() && IsAtOrBelow(full, canonical)) return true;
    }
    return false;
}

bool NamedByALogLine(const Text& full, const UninstallLogRecord& log, const RemovalFolders& folders) {
    Text folder = CanonicalPath(FilePathPart(full)), name = FileNamePart(full);
    for (int32_t k = 0; k < log.fileCount; ++k) {
        const LogFileLine& line = log.files[k];
        if (line.letter == 'e') continue;
        LineTarget target = TargetOfLine(line, folders);
        // The log keeps a line's letter, not the sub-folder its script line
        // named ("x.dll=~w\\System32" is logged as "x.dll=~w"): a line
        // covers its folder and those below it.
        if (!target.refusal.empty() || !IsAtOrBelow(folder, CanonicalPath(target.folder))) continue;
        if (NameMatches(FileNamePart(target.searchPattern), name)) return true;
    }
    return false;
}
