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
    }
    return kExitWithErrors;
}
