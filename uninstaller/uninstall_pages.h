// The uninstaller's window: the installer's main window with pages of its
// own. Choose (when several logs share the folder), Confirm, Removing, Result.
#pragma once

#include "support/text.h"
#include "uninstall/log_choice.h"
#include "uninstall/removal_rules.h"

// Shows the window and runs it to its end; returns the exit code.
// candidates: the logs to choose from when logPath is empty; afterOwnEnd as
// RemoveSilently's.
int RunUninstallWindow(const Text& logPath, const LogCandidates& candidates, const SystemFolders& system,
                       const Text& ownPath, Text* afterOwnEnd = nullptr);
