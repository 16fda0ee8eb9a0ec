// File search, existence tests, current directory, directory creation.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "support/text.h"

struct TSearchRec {
    uint32_t SearchAttr = 0;
    Text SearchName;
    uint32_t ExcludeAttr = 0;
    PlatSearch SearchHandle = nullptr;  // nullptr: no platform search open
    PlatFindData FindData = {};
};

uint32_t SearchFirst(const Text& pattern, uint32_t attrMask, TSearchRec& rec);
uint32_t SearchNext(TSearchRec& rec);
// Skips excluded entries, then fills the record from FindData; 0 or the platform error.
uint32_t AcceptSearchEntry(TSearchRec& rec);
void SearchClose(TSearchRec& rec);

// True only for an existing file that is not a folder; *size gets its size.
bool IsExistingFile(const Text& name, uint64_t* size = nullptr, uint32_t* time = nullptr);
bool IsExistingDirectory(const Text& name);
// Creates every missing folder of path. When path is still no folder after it,
// returns the platform error of the first folder that could be neither created
// nor found, and names that folder in *failed; else 0. made hears of each
// folder this call created (not one that was there).
using FolderMade = void (*)(const Text& folder, void* context);
uint32_t CreateDirectoryPath(const Text& path, Text* failed = nullptr, FolderMade made = nullptr,
                             void* context = nullptr);
Text CurrentDirectory();
// The running program's full path; empty when the platform cannot say.
Text ProgramPath();
// The Windows or System folder as the platform call query gives it, empty on failure.
Text PlatformFolder(PlatError (*query)(char*, size_t));
