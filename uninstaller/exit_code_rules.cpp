/*
 * Turns the state of the log and how the removal ended into one exit code. A log it could not use
 * decides the code before the removal's end does. A copy's completed code becomes restart-needed
 * once files were left for the restart.
 */
#include "uninstaller/exit_code_rules.h"

int UninstallExitCodeFor(LogStatus log, RemovalEnd end, bool reportFailed) {
    switch (log) {
    case LogStatus::Missing: return kExitNoLog;
    case LogStatus::Unreadable:
    case LogStatus::Damaged: return kExitBadLog;
    case LogStatus::Ok: break;
    }
    switch (end) {
    case RemovalEnd::Cancelled: return kExitCancelled;
    case RemovalEnd::WithErrors: return kExitWithErrors;
    case RemovalEnd::Complete: return reportFailed ? kExitWithErrors : kExitCompleted;
    case RemovalEnd::AtRestart: return reportFailed ? kExitWithErrors : kExitRestartNeeded;
    }
    // Reached only for a value none of the cases names, which counts as errors.
    return kExitWithErrors;
}

RemovalEnd RemovalEndOf(const RemovalOutcome& outcome) {
    // Kept files leave the entry and the log: the removal is not complete.
    if (outcome.errors > 0 || outcome.kept > 0) return RemovalEnd::WithErrors;
    return outcome.atRestart > 0 ? RemovalEnd::AtRestart : RemovalEnd::Complete;
}

int ExitCodeAfterOriginal(int code, int32_t leftForRestart) {
    // Only a completed code changes. For example, kExitCompleted with two files left becomes 3010,
    // while kExitWithErrors stays as it is.
    return code == kExitCompleted && leftForRestart > 0 ? kExitRestartNeeded : code;
}
