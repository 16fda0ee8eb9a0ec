/*
 * Turns one "[Files]" entry into the folders and names that the copy walk searches and tests. It
 * also decides, for each found name, whether that name is skipped or left out by a "~e" entry, and
 * which backup and temporary names a file gets. Names are compared without regard to case
 * throughout.
 */
#include "install/copy_rules.h"

#include "platform/platform.h"
#include "state/ids_and_texts.h"
#include "support/paths.h"
#include "support/strings.h"

CopyPaths DeriveCopyPaths(const FileEntry& entry, const Text& sourceFolder) {
    CopyPaths p;
    Text pattern = entry.SourceBase + entry.SourceExt;
    p.SubFolder = FilePathPart(pattern);
    p.NamePattern = FileNamePart(entry.SourceBase);
    // The pattern's own sub-folder is carried below the destination: DestFolder "C:\App" with
    // SourceBase "bin\*" and SourceExt ".dll" gives "C:\App\bin\".
    p.DestFolder = FilePathPart(WithTrailingBackslash(entry.DestFolder) + pattern);
    p.SearchPattern = sourceFolder + p.SubFolder + p.NamePattern + entry.SourceExt;
    p.DestTestName = p.DestFolder + p.NamePattern + entry.SourceExt;
    return p;
}

bool IsReservedName(const Text& name) {
    static const char* const kReserved[] = {"Setup.exe", kScriptFileName, "Install.exe", kExtractedScriptName};
    for (const char* reserved : kReserved)
        if (CompareTextNoCase(name, reserved) == 0) return true;
    return false;
}

bool IsSkippedItem(const Text& name, uint32_t attributes) {
    // A leading dot covers the "." and ".." entries that a folder search reports, as well as any
    // name that starts with a dot.
    return name.front() == '.' || (attributes & kAttrDirectory) != 0 || IsReservedName(name);
}

static bool Excludes(const FileEntry& e, const Text& subFolder, const Text& base, const Text& ext) {
    // Only an exclusion whose source sub-folder is the same as the found file's can apply.
    if (CompareTextNoCase(FilePathPart(e.SourceBase + e.SourceExt), subFolder) != 0) return false;
    bool anyBase = e.SourceBase == "*";
    bool anyExt = e.SourceExt == ".*";
    // "*" with ".*" drops every file. "*" with an extension drops only that extension, and a named
    // base with ".*" drops every extension of that base. Any other exclusion must match the whole
    // name, so "readme" ".*" excludes "readme.txt" in the root folder.
    if (anyBase && anyExt) return true;
    if (anyBase && CompareTextNoCase(ext, e.SourceExt) == 0) return true;
    if (!anyBase && anyExt && CompareTextNoCase(subFolder + base, e.SourceBase) == 0) return true;
    return CompareTextNoCase(subFolder + base + ext, e.SourceBase + e.SourceExt) == 0;
}

bool IsExcluded(const FileEntry* table, int32_t count, const Text& subFolder, const Text& foundName) {
    Text base = ReplaceFileExt(foundName, Text());
    Text ext = FileExtPart(foundName);
    for (int32_t k = 0; k < count; ++k)
        if (table[k].DestLetter == 'e' && Excludes(table[k], subFolder, base, ext)) return true;
    return false;
}

Text BackupNameIn(const Text& folder, const Text& base, const Text& ext, int32_t n) {
    // Folder "C:\App\", base "readme", ext ".txt" and n 2 give "C:\App\readme_backup_2.txt".
    return folder + base + "_backup_" + IntToText(n) + ext;
}

Text TempCopyName(const Text& destination, int32_t n) {
    // Destination "C:\App\a.dll" with n 0 gives "C:\App\~setup0.tmp", in the same folder as the
    // file it will replace.
    return FilePathPart(destination) + "~setup" + IntToText(n) + ".tmp";
}

bool HasWildcards(const Text& name) {
    return name.Find('*') != Text::npos || name.Find('?') != Text::npos;
}
