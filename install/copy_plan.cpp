#include "install/copy_plan.h"

#include "install/copy_rules.h"
#include "platform/platform.h"
#include "support/files.h"
#include "support/paths.h"
#include "support/strings.h"

namespace {

Text FirstFreeBackup(const Text& folder, const Text& base, const Text& ext) {
    int32_t n = 0;
    while (IsExistingFile(BackupNameIn(folder, base, ext, n))) ++n;
    return BackupNameIn(folder, base, ext, n);
}

struct EntryWalk {
    const FileEntry* table;
    int32_t count;
    const Text& sourceFolder;
    CopyStepSink sink;
    void* context;
    const PayloadToc* payload;
};

// A found package file: name, attributes and size as the search reported
// them, and the last-write time the installed file will carry.
struct Found {
    Text name;
    uint32_t attributes;
    uint64_t size;
    uint32_t time;  // FAT date << 16 | time, local
    int32_t item;
};

CopyStep StepFor(const EntryWalk& w, const CopyPaths& paths, bool keepEach, const Found& found) {
    const Text& name = found.name;
    if (IsSkippedItem(name, found.attributes) || IsExcluded(w.table, w.count, paths.SubFolder, name))
        return CopyStep{CopyStepKind::Passed, w.sourceFolder + paths.SubFolder + name, Text(), 0, found.attributes, 0};
    Text to = paths.DestFolder + name;
    uint64_t kept = 0;
    uint32_t keptTime = 0;
    if (keepEach && IsExistingFile(to, &kept, &keptTime))
        return CopyStep{CopyStepKind::BackUp, to,
                        FirstFreeBackup(paths.DestFolder, ReplaceFileExt(name, Text()), FileExtPart(name)), kept, 0,
                        keptTime};
    return CopyStep{CopyStepKind::Copy, w.sourceFolder + paths.SubFolder + name, to, found.size, 0, found.time,
                    found.item};
}

void WalkFolderFiles(const EntryWalk& w, const CopyPaths& paths, bool keepEach) {
    TSearchRec rec;
    uint32_t code = SearchFirst(paths.SearchPattern, kAttrDirectory, rec);
    // A wildcard that matches nothing is normal; a named file missing from the
    // package is not.
    if (code != 0 && !HasWildcards(paths.SearchPattern))
        w.sink(CopyStep{CopyStepKind::Missing, paths.SearchPattern, Text(), 0, code, 0}, w.context);
    while (code == 0) {
        uint64_t size = (static_cast<uint64_t>(rec.FindData.sizeHigh) << 32) | rec.FindData.sizeLow;
        w.sink(StepFor(w, paths, keepEach,
                       Found{rec.SearchName, rec.SearchAttr, size, static_cast<uint32_t>(rec.FindData.dosDateTime), -1}),
               w.context);
        code = SearchNext(rec);
    }
    SearchClose(rec);
}

// The folder search's answer for a name that is not there: the folder is missing (3) or only the file (2).
uint32_t MissingCode(const PayloadToc& toc, const Text& subFolder) {
    if (subFolder.empty()) return kErrFileNotFound;
    Text folder = subFolder.Sub(0, subFolder.size() - 1);
    for (uint32_t i = 0; i < toc.itemCount; ++i)
        if ((toc.items[i].attributes & kAttrDirectory) && CompareTextNoCase(PayloadItemPath(toc.items[i]), folder) == 0)
            return kErrFileNotFound;
    return kErrPathNotFound;
}

void WalkPayloadFiles(const EntryWalk& w, const CopyPaths& paths, bool keepEach, const Text& entryPattern) {
    // The folder search leaves out hidden, system and volume entries unless asked for.
    const uint32_t exclude = kAttrHidden | kAttrSystem | kAttrVolume;
    int32_t at = FindPayloadItem(*w.payload, paths.SubFolder, entryPattern, exclude, 0);
    if (at < 0 && !HasWildcards(paths.SearchPattern))
        w.sink(CopyStep{CopyStepKind::Missing, paths.SearchPattern, Text(), 0, MissingCode(*w.payload, paths.SubFolder),
                        0},
               w.context);
    for (; at >= 0; at = FindPayloadItem(*w.payload, paths.SubFolder, entryPattern, exclude, at + 1)) {
        const PayloadItem& item = w.payload->items[at];
        w.sink(StepFor(w, paths, keepEach,
                       Found{PayloadItemName(item), item.attributes, item.size, PlatLocalDosTime(item.writeTime), at}),
               w.context);
    }
}

}  // namespace

void WalkCopySteps(const FileEntry* table, int32_t count, const Text& sourceFolder, CopyStepSink sink, void* context,
                   const PayloadToc* payload) {
    EntryWalk w{table, count, sourceFolder, sink, context, payload};
    for (int32_t k = 0; k < count; ++k) {
        const FileEntry& entry = table[k];
        if (entry.DestLetter == 'e') continue;
        CopyPaths paths = DeriveCopyPaths(entry, sourceFolder);
        // A pattern at the destination names no file of its own: a "^" entry
        // with a wildcard keeps, file by file, each one that is there already.
        bool keepEach = entry.CopyFlag == '^' && HasWildcards(paths.NamePattern + entry.SourceExt);
        uint64_t kept = 0;
        uint32_t keptTime = 0;
        if (entry.CopyFlag == '^' && !keepEach && IsExistingFile(paths.DestTestName, &kept, &keptTime))
            sink(CopyStep{CopyStepKind::BackUp, paths.DestTestName,
                          FirstFreeBackup(paths.DestFolder, paths.NamePattern, entry.SourceExt), kept, 0, keptTime},
                 context);
        else if (entry.CopyFlag == '#' && IsExistingFile(paths.DestTestName))
            continue;
        else if (payload)
            WalkPayloadFiles(w, paths, keepEach, paths.NamePattern + entry.SourceExt);
        else
            WalkFolderFiles(w, paths, keepEach);
    }
}
