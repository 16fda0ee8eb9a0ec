#include "install/copy_files.h"

#include "install/copy_rules.h"
#include "install/progress.h"
#include "install/run_failures.h"
#include "platform/platform.h"
#include "script/setup_script.h"
#include "support/files.h"
#include "support/strings.h"
#include "state/setup_state.h"

static void CopyOne(const Text& from, const Text& to, const char* verb) {
    if (PlatError code = PlatCopyFile(from.c_str(), to.c_str(), false))
        ReportRunFailure(Text(verb) + from + " to " + to, code);
}

static void CopyFileEntry(const CopyPaths& paths) {
    TSearchRec rec;
    uint32_t code = SearchFirst(paths.SearchPattern, kAttrDirectory, rec);
    // A wildcard that matches nothing is normal; a named file missing from the
    // package is not.
    if (code != 0 && !HasWildcards(paths.SearchPattern))
        ReportRunFailure("Cannot copy " + paths.SearchPattern, code);
    while (code == 0) {
        const Text& name = rec.SearchName;
        if (!IsSkippedItem(name, rec.SearchAttr) &&
            !IsExcluded(SetupScript.FileTable, SetupScript.FileCount, paths.SubFolder, name))
            CopyOne(SetupState.SourceFolder + paths.SubFolder + name, paths.DestFolder + name, "Cannot copy ");
        ReportProgress(kProgressTick);
        code = SearchNext(rec);
    }
    SearchClose(rec);
}

static void BackUpExisting(const FileEntry& entry, const CopyPaths& paths) {
    int32_t n = 0;
    while (IsExistingFile(BackupName(paths, entry.SourceExt, n))) ++n;
    CopyOne(paths.DestTestName, BackupName(paths, entry.SourceExt, n), "Cannot back up ");
    ReportProgress(kProgressTick);
}

void CopyProgramFiles() {
    const FileEntry* table = SetupScript.FileTable;
    int32_t count = SetupScript.FileCount;
    Text lastFailed;
    for (int32_t k = 0; k < count; ++k) {
        Text failed;
        uint32_t code = CreateDirectoryPath(DeriveCopyPaths(table[k], SetupState.SourceFolder).DestFolder, &failed);
        // Entries that share a folder would otherwise repeat its line.
        if (code != 0 && !(failed == lastFailed)) ReportFolderFailure(failed, code);
        if (code != 0) lastFailed = failed;
    }

    if (SetupScript.FilesDropped > 0)
        ReportRunFailure(IntToText(SetupScript.FilesDropped) + " [Files] lines beyond the first 51 were not installed", 0);

    for (int32_t k = 0; k < count; ++k) {
        const FileEntry& entry = table[k];
        if (entry.DestLetter == 'e') continue;
        CopyPaths paths = DeriveCopyPaths(entry, SetupState.SourceFolder);
        if (entry.CopyFlag == '^' && IsExistingFile(paths.DestTestName))
            BackUpExisting(entry, paths);
        else if (entry.CopyFlag == '#' && IsExistingFile(paths.DestTestName))
            continue;
        else
            CopyFileEntry(paths);
    }
}
