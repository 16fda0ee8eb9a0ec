// Vazararo.exe: the uninstaller the installer registers. Started by the
// uninstall entry with the application's name (or with nothing, when the
// entry has a name of its own), or silently by an administrator with /S.
#include <windows.h>

#include "platform/win32/wide.h"

#include "platform/platform.h"
#include "support/error_box.h"
#include "support/files.h"
#include "support/paths.h"
#include "support/registry.h"
#include "support/silent_run.h"
#include "ui/dll_safety.h"
#include "ui/drawing.h"
#include "uninstall/log_choice.h"
#include "uninstall/removal_run.h"
#include "uninstaller/exit_code_rules.h"
#include "uninstaller/self_copy.h"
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
    // A copy never copies itself again, whatever it finds.
    const SelfCopyLink& link = args.copyOf;
    bool isCopy = !link.original.empty();
    Text ownPath = isCopy ? link.original : ProgramPath();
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
    // and this one's would otherwise be the folder it was started in. The
    // copy starts there all the same, to read the arguments as typed.
    Text startFolder = isCopy ? Text() : PlatformFolder(PlatCurrentDirectory);
    SetCurrentDirectoryW(Wide(system.system.c_str()));

    bool hasLog = !logPath.empty() || candidates.count > 0;
    int code = 0;
    // Without a copy, the removal is this program's own, and its file waits for a restart.
    if (!isCopy && hasLog && RemoveThroughCopy(ownPath, startFolder, &code)) ExitProcess(static_cast<UINT>(code));
    Text afterOwnEnd;
    Text* later = isCopy ? &afterOwnEnd : nullptr;
    if (args.silent) {
        code = RemoveSilently(args, logPath, candidates, system, ownPath, later);
    } else if (!hasLog) {
        ShowErrorBox(kUninstallMessageBox,
                     "No uninstall log (*.uns) was found in " + ownFolder + ". Nothing was removed.");
        code = UninstallExitCodeFor(LogStatus::Missing, RemovalEnd::Cancelled, false);
    } else {
        if (logPath.empty() && candidates.count == 1) logPath = candidates.paths[0];
        code = RunUninstallWindow(logPath, candidates, system, ownPath, later);
    }
    if (isCopy) code = ExitCodeAfterOriginal(code, EndAsCopy(link, code, afterOwnEnd));
    ExitProcess(static_cast<UINT>(code));
}
