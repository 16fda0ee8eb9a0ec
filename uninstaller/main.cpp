// Vazararo.exe: the uninstaller the installer registers. Started by the
// uninstall entry with the application's name (or with nothing, when the
// entry has a name of its own), or silently by an administrator with /S.
#include <windows.h>

#include "platform/platform.h"
#include "support/files.h"
#include "support/paths.h"
#include "support/registry.h"
#include "ui/dll_safety.h"
#include "ui/drawing.h"
#include "uninstall/log_choice.h"
#include "uninstall/removal_run.h"
#include "uninstall/log_reader.h"
#include "uninstaller/uninstall_pages.h"

namespace {

Text FullPath(const Text& path) {
    char full[MAX_PATH];
    DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    return n > 0 && n < sizeof full ? Text(full) : path;
}

void WriteReport(const Text& file, const Text& text) {
    if (file.empty()) return;
    PlatFile out = nullptr;
    if (PlatCreateWrite(file.c_str(), &out) != 0) return;
    PlatWrite(out, text.c_str(), text.size());
    PlatClose(out);
}

// Silent: no window and no question; the exit code says how it went, the
// report file (if asked for) says what happened.
int RunSilent(const UninstallArguments& args, const Text& logPath, const LogCandidates& candidates,
              const SystemFolders& system, const Text& ownPath) {
    Text path = logPath;
    if (path.empty() && candidates.count == 1) path = candidates.paths[0];
    if (path.empty()) {
        WriteReport(args.reportFile, candidates.count == 0
                                         ? ErrorLine("no uninstall log found in " + system.logFolder) + "\r\n"
                                         : ErrorLine("several uninstall logs; name the one to remove") + "\r\n");
        return kExitNoLog;
    }
    UninstallLogRecord log;
    Text why;
    LogStatus status = ReadUninstallLog(path, log, &why);
    int code;
    if (status == LogStatus::Missing) {
        WriteReport(args.reportFile, ErrorLine("no uninstall log " + path) + "\r\n");
        code = kExitNoLog;
    } else if (status != LogStatus::Ok) {
        WriteReport(args.reportFile, ErrorLine("the uninstall log " + path + " cannot be used: " + why) + "\r\n");
        code = kExitBadLog;
    } else {
        SystemFolders folders = system;
        folders.logFolder = FilePathPart(path);
        RemovalOutcome outcome = RemoveInstallation(log, path, folders, ownPath, RemovalReporter());
        WriteReport(args.reportFile, outcome.report);
        code = outcome.errors > 0 ? kExitWithErrors : kExitComplete;
    }
    return code;
}

}  // namespace

int main() {
    RestrictDllLoading();
    InitDrawing();
    UninstallArguments args = ParseUninstallArguments(GetCommandLineA());
    if (!args.reportFile.empty()) args.reportFile = FullPath(args.reportFile);
    Text ownPath = ProgramPath();
    Text ownFolder = FilePathPart(ownPath);
    Text logPath = args.target.empty() ? Text() : FullPath(LogPathFor(ownFolder, args.target));
    LogCandidates candidates;
    if (logPath.empty()) FindLogs(ownFolder, candidates);

    SystemFolders system;
    system.windows = PlatformFolder(PlatWindowsDirectory);
    system.system = PlatformFolder(PlatSystemDirectory);
    system.programs = SpecialFolderPath(kCsidlPrograms);
    system.logFolder = logPath.empty() ? ownFolder : FilePathPart(logPath);
    // A folder that is some process's current directory cannot be removed,
    // and this one's would otherwise be the folder it was started in.
    SetCurrentDirectoryA(system.system.c_str());

    if (args.silent) ExitProcess(static_cast<UINT>(RunSilent(args, logPath, candidates, system, ownPath)));
    if (logPath.empty() && candidates.count == 0) {
        ShowUninstallMessage("Uninstall",
                             "No uninstall log (*.uns) was found in " + ownFolder + ". Nothing was removed.");
        ExitProcess(kExitNoLog);
    }
    if (logPath.empty() && candidates.count == 1) logPath = candidates.paths[0];
    ExitProcess(static_cast<UINT>(RunUninstallWindow(logPath, candidates, system, ownPath)));
}
