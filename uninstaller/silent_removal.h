// The silent removal (/S): no window and no question. The exit code says how
// it went; the /LOG= report, appended through the run log as the installer's
// is, says what happened. Window-free.
#pragma once

#include "support/text.h"
#include "uninstall/log_choice.h"
#include "uninstall/removal_rules.h"

// logPath: the log named on the command line, else empty and candidates holds
// what the own folder has. Returns the exit code.
int RemoveSilently(const UninstallArguments& args, const Text& logPath, const LogCandidates& candidates,
                   const SystemFolders& system, const Text& ownPath);
