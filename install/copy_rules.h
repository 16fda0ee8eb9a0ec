// What the file copy decides for one "[Files]" entry and one found file:
// the derived folders and names, the skipped names, the exclusions and the
// backup name. Window-free so that every rule is tested natively.
#pragma once

#include <cstdint>

#include "script/setup_script.h"
#include "support/text.h"

struct CopyPaths {
    Text SubFolder;      // source sub-folder of the pattern, "\"-terminated or empty
    Text NamePattern;    // the base of the pattern without its folder
    Text DestFolder;     // where the entry's files go, "\"-terminated or empty
    Text SearchPattern;  // what is searched below the source folder
    Text DestTestName;   // the pattern at the destination, for the "^" and "#" tests
};

CopyPaths DeriveCopyPaths(const FileEntry& entry, const Text& sourceFolder);

// The four names the installer itself travels with, in any case.
bool IsReservedName(const Text& name);
// A found item that is never copied: dot names, directories, reserved names.
bool IsSkippedItem(const Text& name, uint32_t attributes);
// True when an exclusion entry of the table ("~e") leaves the found file out of
// an entry whose source sub-folder is subFolder.
bool IsExcluded(const FileEntry* table, int32_t count, const Text& subFolder, const Text& foundName);
// The n-th backup name of one file named base + ext in folder ("\"-terminated).
Text BackupNameIn(const Text& folder, const Text& base, const Text& ext, int32_t n);
// The n-th name a copy is written under, in the destination's own folder, before
// it is moved over the destination.
Text TempCopyName(const Text& destination, int32_t n);
// A pattern with "*" or "?" names no single file.
bool HasWildcards(const Text& name);
