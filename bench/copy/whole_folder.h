// What both copy programs copy: every file of the package folder into the
// destination, as the single [Files] line "*.*=~a" would.
#pragma once

#include "script/setup_script.h"
#include "state/setup_state.h"

inline void PlanWholeFolder(const char* package, const char* destination) {
    SetupState.SourceFolder = Text(package) + "\\";
    FileEntry& entry = SetupScript.FileTable[0];
    entry.SourceBase = "*";
    entry.SourceExt = ".*";
    entry.DestLetter = 'a';
    entry.DestFolder = destination;
    SetupScript.FileCount = 1;
}
