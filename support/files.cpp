#include "support/files.h"

#include "support/paths.h"

// Hidden, system, volume-label and directory entries are skipped unless asked for;
// read-only and archive entries never are.
static const uint32_t kSkippableAttrs = kAttrHidden | kAttrSystem | kAttrVolume | kAttrDirectory;

uint32_t AcceptSearchEntry(TSearchRec& rec) {
    while (rec.FindData.attributes & rec.ExcludeAttr)
        if (!PlatFindNext(rec.SearchHandle, &rec.FindData)) return PlatLastError();
    rec.SearchAttr = rec.FindData.attributes;
    rec.SearchName = Text(rec.FindData.name);
    return 0;
}

uint32_t SearchFirst(const Text& pattern, uint32_t attrMask, TSearchRec& rec) {
    rec.ExcludeAttr = ~attrMask & kSkippableAttrs;
    rec.SearchHandle = PlatFindFirst(pattern.c_str(), &rec.FindData);
    if (!rec.SearchHandle) return PlatLastError();
    uint32_t code = AcceptSearchEntry(rec);
    if (code != 0) SearchClose(rec);
    return code;
}

uint32_t SearchNext(TSearchRec& rec) {
    if (!rec.SearchHandle) return 6;  // ERROR_INVALID_HANDLE, as the platform answers for a closed search
    if (!PlatFindNext(rec.SearchHandle, &rec.FindData)) return PlatLastError();
    return AcceptSearchEntry(rec);
}

void SearchClose(TSearchRec& rec) {
    if (!rec.SearchHandle) return;
    PlatFindClose(rec.SearchHandle);
    // A second close must not hit a handle the platform may have handed out again.
    rec.SearchHandle = nullptr;
}

bool IsExistingFile(const Text& name) {
    if (name.empty()) return false;
    PlatFindData data;
    PlatSearch search = PlatFindFirst(name.c_str(), &data);
    if (!search) return false;
    PlatFindClose(search);
    return !(data.attributes & kAttrDirectory);
}

bool IsExistingDirectory(const Text& name) {
    if (name.empty()) return false;
    uint32_t attr = PlatGetFileAttributes(name.c_str());
    return attr != kInvalidAttributes && (attr & kAttrDirectory);
}

void CreateDirectoryPath(const Text& path) {
    Text s = WithTrailingBackslash(path);
    size_t first = s.Find('\\');
    if (first == Text::npos) return;
    for (size_t i = first + 1; i < s.size(); ++i)
        if (s[i] == '\\') PlatCreateDirectory(s.Sub(0, i).c_str());
}

Text CurrentDirectory() {
    char buffer[260];
    size_t n = PlatCurrentDirectory(buffer, sizeof(buffer));
    return Text(buffer, n);
}
