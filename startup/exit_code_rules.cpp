/*
 * Maps how the run ended to an exit code. A log file that could not be written turns a complete
 * run into kExitWithErrors.
 */
#include "startup/exit_code_rules.h"

int ExitCodeFor(RunEnd end, bool silent, bool logFailed) {
    switch (end) {
    case RunEnd::Completed: return logFailed ? kExitWithErrors : kExitCompleted;
    case RunEnd::CompletedWithErrors:
    case RunEnd::NoDestination: return kExitWithErrors;
    // Interactive runs end with 0 here, silent ones with 3 or 4.
    case RunEnd::SecondCopy: return silent ? kExitSecondCopy : kExitCompleted;
    case RunEnd::NoScript: return silent ? kExitNoScript : kExitCompleted;
    case RunEnd::Needs64BitWindows: return kExitNeeds64BitWindows;
    case RunEnd::RolledBack: return kExitWithErrors;
    case RunEnd::Cancelled: return kExitCancelledRun;
    case RunEnd::CompletedAtRestart: return logFailed ? kExitWithErrors : kExitReplacedAtRestart;
    }
    // Reached only for a value outside the enum.
    return kExitWithErrors;
}
