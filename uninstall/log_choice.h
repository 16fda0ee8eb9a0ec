// How the uninstaller is started and which log it reads: the argument the
// uninstall entry gives, the silent form, or a look in its own folder.
#pragma once

#include <cstdint>

#include "support/text.h"

struct UninstallArguments {
    bool silent = false;  // "/S"
    Text target;          // the application's name or a log's path; empty: look in the own folder
    Text reportFile;      // "/LOG=<file>"
    Text copyOf;          // "/_COPYOF=": run as the copy the installed uninstaller started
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
