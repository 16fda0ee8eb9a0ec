#include "support/files.h"

#include "support/paths.h"

// Hidden, system, volume-label and directory entries are skipped unless asked for;
// read-only and archive entries never are.
static const uint32_t kSkippableAttrs = kAttrHidden | kAttrSystem | kAttrVolume | kAttrDirectory;

uint32_t AcceptSearchEntry(TSearchRec& rec) {
    while (rec.FindData.attributes & rec.ExcludeAttr)
        if (PlatError code = PlatFindNext(rec.SearchHandle, &rec.FindData)) return code;
    rec.SearchAttr = rec.FindData.attributes;
    rec.SearchName = Text(rec.FindData.name);
    return 0;
}

uint32_t SearchFirst(const Text& pattern, uint32_t attrMask, TSearchRec& rec) {
    rec.ExcludeAttr = ~attrMask & kSkippableAttrs;
    uint32_t code = PlatFindFirst(pattern.c_str(), &rec.SearchHandle, &rec.FindData);
    if (code != 0) return code;
    code = AcceptSearchEntry(rec);
    if (code != 0) SearchClose(rec);
    return code;
}

uint32_t SearchNext(TSearchRec& rec) {
    if (!rec.SearchHandle) return 6;  // ERROR_INVALID_HANDLE, as the platform answers for a closed search
    if (PlatError code = PlatFindNext(rec.SearchHandle, &rec.FindData)) return code;
    return AcceptSearchEntry(rec);
}

void SearchClose(TSearchRec& rec) {
    if (!rec.SearchHandle) return;
    PlatFindClose(rec.SearchHandle);
    // A second close must not hit a handle the platform may have handed out again.
    rec.SearchHandle = nullptr;
}

bool IsExistingFile(const Text& name, uint64_t* size, uint32_t* time) {
    if (name.empty()) return false;
    PlatFindData data;
    PlatSearch search;
    if (PlatFindFirst(name.c_str(), &search, &data) != 0) return false;
    PlatFindClose(search);
    if (size) *size = (static_cast<uint64_t>(data.sizeHigh) << 32) | data.sizeLow;
    if (time) *time = static_cast<uint32_t>(data.dosDateTime);
    return !(data.attributes & kAttrDirectory);
}

bool IsExistingDirectory(const Text& name) {
    if (name.empty()) return false;
    uint32_t attr;
    return PlatGetFileAttributes(name.c_str(), &attr) == 0 && (attr & kAttrDirectory);
}

uint32_t CreateDirectoryPath(const Text& path, Text* failed, FolderMade made, void* context) {
    Text s = WithTrailingBackslash(path);
    size_t first = s.Find('\\');
    if (first == Text::npos) return 0;
    PlatError firstCode = 0;
    Text firstFolder;
    // Every level is tried even after a failure: a level such as a UNC path's
    // server name can never be created, yet the folders below it can.
    for (size_t i = first + 1; i < s.size(); ++i) {
        if (s[i] != '\\') continue;
        Text folder = s.Sub(0, i);
        PlatError code = PlatCreateDirectory(folder.c_str());
        if (code == 0 && made) made(folder, context);
        if (code == 0 || firstCode != 0 || IsExistingDirectory(folder)) continue;
        firstCode = code;
        firstFolder = folder;
    }
    if (firstCode == 0 || IsExistingDirectory(s.Sub(0, s.size() - 1))) return 0;
    if (failed) *failed = firstFolder;
    return firstCode;
}

Text CurrentDirectory() {
    char buffer[kPlatPathBytes];
    PlatCurrentDirectory(buffer, sizeof(buffer));
    return Text(buffer);
}

Text ProgramPath() {
    char buffer[kPlatPathBytes];
    return PlatModulePath(buffer, sizeof buffer) == 0 ? Text(buffer) : Text();
}

Text PlatformFolder(PlatError (*query)(char*, size_t)) {
    char buffer[kPlatPathBytes] = "";
    query(buffer, sizeof buffer - 1);
    return buffer;
}
