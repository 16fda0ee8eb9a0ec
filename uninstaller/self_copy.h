// The Win32 side of running the removal from a copy in the temporary folder
// (SelfCopyLink in uninstall/log_choice.h): the installed uninstaller starts the copy
// and ends with its code; the copy removes the installed one after that.
#pragma once

#include <cstdint>

#include "support/text.h"
#include "uninstall/log_choice.h"

// The original: copies itself to the temporary folder, starts the copy with
// its own arguments in startFolder (the one it was started in) and waits for
// the exit code the copy hands back. False when no copy could be made or
// started, and the removal is then its own.
bool RemoveThroughCopy(const Text& ownPath, const Text& startFolder, int* exitCode);
// The copy: hands code to the original, and once the original has ended,
// removes what afterOwnEnd lists. Returns how many of those were left to
// the next restart.
int32_t EndAsCopy(const SelfCopyLink& link, int code, const Text& afterOwnEnd);
