/*
 * Runs a removal with no window and writes its report to the run log. It takes the log named on
 * the command line, or else the only candidate, and reads it. It then removes through
 * RemoveInstallation. Log status, removal end and whether the run log failed together give the
 * exit code.
 */
#include "uninstaller/silent_removal.h"

#include "support/paths.h"
#include "support/run_log.h"
#include "uninstall/removal_run.h"
#include "uninstall_data/log_reader.h"
#include "uninstaller/exit_code_rules.h"

namespace {

void ReportError(const Text& text) { LogLines(ErrorLine(text) + "\r\n"); }

}  // namespace

int RemoveSilently(const UninstallArguments& args, const Text& logPath, const LogCandidates& candidates,
                   const SystemFolders& system, const Text& ownPath, Text* afterOwnEnd) {
    if (!args.reportFile.empty()) StartRunLog(args.reportFile, Text());
    Text path = logPath;
    // With several candidates and none named, path stays empty and the run ends with an error, as
    // it does with none.
    if (path.empty() && candidates.count == 1) path = candidates.paths[0];
    LogStatus status = LogStatus::Missing;
    RemovalEnd end = RemovalEnd::Cancelled;
    if (path.empty()) {
        ReportError(candidates.count == 0 ? "no uninstall log found in " + system.logFolder
                                          : Text("several uninstall logs; name the one to remove"));
        return UninstallExitCodeFor(status, end, RunLogFailed());
    }
    UninstallLogRecord log;
    Text why;
    status = ReadUninstallLog(path, log, &why);
    if (status == LogStatus::Missing) {
        ReportError("no uninstall log " + path);
    } else if (status != LogStatus::Ok) {
        ReportError("the uninstall log " + path + " cannot be used: " + why);
    } else {
        SystemFolders folders = system;
        // The log folder becomes the folder of the log actually used, not the one passed in.
        folders.logFolder = FilePathPart(path);
        RemovalOutcome outcome =
            RemoveInstallation(log, path, folders, ownPath, RemovalReporter(), true, afterOwnEnd != nullptr);
        LogLines(outcome.report);
        if (afterOwnEnd) *afterOwnEnd = outcome.afterOwnEnd;
        end = RemovalEndOf(outcome);
    }
    return UninstallExitCodeFor(status, end, RunLogFailed());
}
