// The uninstaller's exit code, from the log it read and how the removal
// ended: one table for the window and the silent run.
#pragma once

#include "state/ids_and_texts.h"
#include "uninstall/removal_run.h"
#include "uninstall_data/log_reader.h"

enum class RemovalEnd {
    Cancelled,   // nothing removed: No, Cancel, or a window closed before the removal
    Complete,    // everything the log lists is gone or was kept on purpose
    WithErrors,  // the removal ran, with at least one ERROR line
    AtRestart,   // as Complete, but what was in use goes only at the next restart
};

constexpr int kExitCancelled = 2;
constexpr int kExitNoLog = 3;
constexpr int kExitBadLog = 4;
// The Windows Installer's "restart required", which deployment systems know.
constexpr int kExitRestartNeeded = 3010;

RemovalEnd RemovalEndOf(const RemovalOutcome& outcome);

// log: the state of the log the uninstaller looked for (Missing also when it
// found none, or several and none named); a log it could not use leaves the
// removal unstarted whatever end says. reportFailed: the /LOG= report could
// not be written, which a complete removal must not hide.
int UninstallExitCodeFor(LogStatus log, RemovalEnd end, bool reportFailed);
// A code the copy handed on, once what it removed after the original had
// ended is known: leftForRestart of those went to the next restart.
int ExitCodeAfterOriginal(int code, int32_t leftForRestart);
