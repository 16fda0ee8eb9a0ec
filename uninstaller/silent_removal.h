// The silent removal (/S): no window and no question. The exit code says how
// it went; the /LOG= report, appended through the run log as the installer's
// is, says what happened. Window-free.
#pragma once

#include "support/text.h"
#include "uninstall/log_choice.h"
#include "uninstall/removal_rules.h"

// logPath: the log named on the command line, else empty and candidates holds
// what the own folder has. afterOwnEnd: when given, a copy runs the removal
// and gets what goes once the uninstaller at ownPath has ended (see
// RemoveInstallation). Returns the exit code.
int RemoveSilently(const UninstallArguments& args, const Text& logPath, const LogCandidates& candidates,
                   const SystemFolders& system, const Text& ownPath, Text* afterOwnEnd = nullptr);
