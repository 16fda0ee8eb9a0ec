// Script table entries as the interpreter would build them, for tests of the
// uninstall log that the installer writes and the uninstaller reads.
#pragma once

#include "script/setup_script.h"

inline FileEntry File(const char* base, const char* ext, char letter) {
    FileEntry e;
    e.SourceBase = base;
    e.SourceExt = ext;
    e.DestLetter = letter;
    return e;
}

inline GroupIconEntry Icon(char flag, const char* name) {
    GroupIconEntry e;
    e.IconFlag = flag;
    e.LinkName = name;
    return e;
}
