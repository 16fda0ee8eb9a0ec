#include "install/copy_plan.h"

#include "install/copy_rules.h"
#include "platform/platform.h"
#include "support/files.h"
#include "support/paths.h"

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
};

CopyStep StepFor(const EntryWalk& w, const CopyPaths& paths, bool keepEach, const TSearchRec& rec) {
    const Text& name = rec.SearchName;
    if (IsSkippedItem(name, rec.SearchAttr) || IsExcluded(w.table, w.count, paths.SubFolder, name))
        return CopyStep{CopyStepKind::Passed, w.sourceFolder + paths.SubFolder + name, Text(), 0, rec.SearchAttr, 0};
    Text to = paths.DestFolder + name;
    uint64_t kept = 0;
    uint32_t keptTime = 0;
    if (keepEach && IsExistingFile(to, &kept, &keptTime))
        return CopyStep{CopyStepKind::BackUp, to,
                        FirstFreeBackup(paths.DestFolder, ReplaceFileExt(name, Text()), FileExtPart(name)), kept, 0,
                        keptTime};
    uint64_t size = (static_cast<uint64_t>(rec.FindData.sizeHigh) << 32) | rec.FindData.sizeLow;
    return CopyStep{CopyStepKind::Copy, w.sourceFolder + paths.SubFolder + name, to, size, 0,
                    static_cast<uint32_t>(rec.FindData.dosDateTime)};
}

void WalkEntryFiles(const EntryWalk& w, const CopyPaths& paths, bool keepEach) {
    TSearchRec rec;
    uint32_t code = SearchFirst(paths.SearchPattern, kAttrDirectory, rec);
    // A wildcard that matches nothing is normal; a named file missing from the
    // package is not.
    if (code != 0 && !HasWildcards(paths.SearchPattern))
        w.sink(CopyStep{CopyStepKind::Missing, paths.SearchPattern, Text(), 0, code, 0}, w.context);
    while (code == 0) {
        w.sink(StepFor(w, paths, keepEach, rec), w.context);
        code = SearchNext(rec);
    }
    SearchClose(rec);
}

}  // namespace

void WalkCopySteps(const FileEntry* table, int32_t count, const Text& sourceFolder, CopyStepSink sink, void* context) {
    EntryWalk w{table, count, sourceFolder, sink, context};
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
        else
            WalkEntryFiles(w, paths, keepEach);
    }
}
