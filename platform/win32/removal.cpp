// Folder, registry key and program calls of the uninstaller.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/links.h"
#include "platform/win32/native_view.h"
#include "platform/win32/wide.h"

// Turns a BOOL result into 0 or the thread's last error, read at once before another call can
// change it.
static uint32_t Result(BOOL ok) { return ok ? 0 : GetLastError(); }

uint32_t PlatRemoveDirectory(const char* name) {
    NativeFileView view;
    Wide wide(name);
    // A link in the folder's place is refused too: RemoveDirectory would remove the link alone, but it is not ours.
    if (DWORD link = LinkOnTheWay(wide, true)) return link;
    // Forgotten before the removal, because the folder going away may be one found free of links,
    // and after removal something else could appear under its name.
    ForgetCheckedFolders();
    return Result(RemoveDirectoryW(wide));
}

uint32_t PlatRegDeleteKey(RegRoot root, const char* key) {
    HKEY base = root == RegRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    // RegDeleteKeyW always deletes in the program's own view.
    REGSAM view = root == RegRoot::LocalMachine && NativeViewChosen ? KEY_WOW64_64KEY : 0;
    // RegDeleteKeyExW removes only a key without subkeys, and the view flag picks the 64-bit
    // registry for the machine root in the 64-bit install mode.
    return static_cast<uint32_t>(RegDeleteKeyExW(base, Wide(key), view, 0));
}

uint32_t PlatDeleteAtRestart(const char* name) {
    NativeFileView view;
    Wide wide(name);
    // Only the folders on the way are checked here, since the name is only recorded and nothing is
    // removed now.
    if (DWORD link = LinkOnTheWay(wide, false)) return link;
    // MOVEFILE_DELAY_UNTIL_REBOOT with no target records a deletion that happens at the next
    // start.
    return Result(MoveFileExW(wide, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT));
}

uint32_t PlatRunAndWait(const char* file, const char* parameters, const char* directory) {
    char commandLine[1024];
    // The program's path is quoted so spaces cannot split it: C:\A B\x.exe with /S becomes "C:\A
    // B\x.exe" /S.
    const char* pieces[] = {"\"", file, "\" ", parameters ? parameters : ""};
    size_t n = 0;
    for (const char* piece : pieces)
        for (; *piece; ++piece) {
            // n + 1 keeps a byte for the closing zero, so at most 1023 characters are copied and
            // anything longer gives ERROR_FILENAME_EXCED_RANGE.
            if (n + 1 >= sizeof commandLine) return ERROR_FILENAME_EXCED_RANGE;
            commandLine[n++] = *piece;
        }
    commandLine[n] = '\0';
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into its command line, so it gets this converted, writable copy
    // through get().
    Wide wideCommand(commandLine);
    if (!CreateProcessW(Wide(file), wideCommand.get(), nullptr, nullptr, FALSE, 0, nullptr,
                        directory && *directory ? static_cast<const wchar_t*>(Wide(directory)) : nullptr, &startup,
                        &process))
        return GetLastError();
    // The thread handle is not needed, because only the process handle is waited on.
    CloseHandle(process.hThread);
    // WAIT_OBJECT_0 + 1 means input arrived, so messages are pumped to keep this thread's windows
    // answering; the loop ends when the process exits or the wait fails.
    while (MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    CloseHandle(process.hProcess);
    // The program's exit code is not read, so 0 means only that it started and ended.
    return 0;
}
