// How the uninstaller is started and which log it reads: the argument the
// uninstall entry gives, the silent form, or a look in its own folder.
#pragma once

#include <cstdint>

#include "support/text.h"

// The uninstaller runs the removal from a copy of itself in the temporary
// folder (uninstaller/self_copy.h), started with the original's arguments
// as they were typed and then "/_COPYOF=<process>,<pipe>,<original's path>":
// the values of two handles the copy inherited (the original's process, and
// the pipe that takes the exit code the original ends with) and the
// uninstaller the removal is about.
struct SelfCopyLink {
    Text original;  // empty: not a copy, whatever the command line held
    uint32_t process = 0;
    uint32_t codePipe = 0;
};

struct UninstallArguments {
    bool silent = false;  // "/S"
    Text target;          // the application's name or a log's path; empty: look in the own folder
    Text reportFile;      // "/LOG=<file>"
    SelfCopyLink copyOf;  // "/_COPYOF=", in the one form the original writes
};
UninstallArguments ParseUninstallArguments(const char* commandLine);

// A path when target has a "\" or ends in ".uns", else the log of that name in ownFolder.
Text LogPathFor(const Text& ownFolder, const Text& target);

constexpr int32_t kLogChoiceSlots = 64;
struct LogCandidates {
    Text paths[kLogChoiceSlots];
    Text names[kLogChoiceSlots];  // the application names the logs give, else their file names
    int32_t count = 0;
};
void FindLogs(const Text& ownFolder, LogCandidates& found);
