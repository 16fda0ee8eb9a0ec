// The uninstaller runs from a copy of itself in the temporary folder, so that
// the installed one and its folder can go at once instead of at a restart.
// Here: the link back to the original that the copy reads from its command
// line: the original's arguments as they were typed, then
// "/_COPYOF=<process>,<pipe>,<original's path>", quoted. Window-free.
#pragma once

#include <cstdint>

#include "support/text.h"

// What the copy knows of the original that started it: the original's path
// (the uninstaller the removal is about), and the values of two handles it
// inherited: the original's process, and the pipe that takes the exit code
// the original ends with.
struct SelfCopyLink {
    Text original;
    uint32_t process = 0;
    uint32_t codePipe = 0;
};

// The value of the copy's switch; false for anything else, which the
// uninstaller then takes as a run of its own.
bool ParseSelfCopyLink(const Text& value, SelfCopyLink* link);
