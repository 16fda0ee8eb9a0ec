// Vazararo.exe: the uninstaller the installer registers. Started by the
// uninstall entry with the application's name (or with nothing, when the
// entry has a name of its own), or silently by an administrator with /S.
#include <windows.h>

#include "platform/win32/wide.h"

#include "platform/platform.h"
#include "support/files.h"
#include "support/error_box.h"
#include "support/paths.h"
#include "support/registry.h"
#include "support/silent_run.h"
#include "ui/dll_safety.h"
#include "ui/drawing.h"
#include "uninstall/log_choice.h"
#include "uninstall/removal_run.h"
#include "uninstaller/exit_code_rules.h"
#include "uninstaller/silent_removal.h"
#include "uninstaller/uninstall_pages.h"

namespace {

Text FullPath(const Text& path) {
    wchar_t full[MAX_PATH];
    DWORD n = GetFullPathNameW(Wide(path.c_str()), MAX_PATH, full, nullptr);
    char utf8[kUtf8PathBytes];
    return n > 0 && n < MAX_PATH && WideToUtf8(full, static_cast<int>(n), utf8, sizeof utf8) ? Text(utf8) : path;
}

}  // namespace

int main() {
    RestrictDllLoading();
    InitDrawing();
    UninstallArguments args = ParseUninstallArguments(CommandLineUtf8());
    SilentRun = args.silent;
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
    AddKeptFolders(system);
    // A folder that is some process's current directory cannot be removed,
    // and this one's would otherwise be the folder it was started in.
    SetCurrentDirectoryW(Wide(system.system.c_str()));

    if (args.silent) ExitProcess(static_cast<UINT>(RemoveSilently(args, logPath, candidates, system, ownPath)));
    if (logPath.empty() && candidates.count == 0) {
        ShowErrorBox(kUninstallMessageBox,
                     "No uninstall log (*.uns) was found in " + ownFolder + ". Nothing was removed.");
        ExitProcess(static_cast<UINT>(UninstallExitCodeFor(LogStatus::Missing, RemovalEnd::Cancelled, false)));
    }
    if (logPath.empty() && candidates.count == 1) logPath = candidates.paths[0];
    ExitProcess(static_cast<UINT>(RunUninstallWindow(logPath, candidates, system, ownPath)));
}
