#include "uninstaller/self_copy.h"

#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/wide.h"
#include "state/ids_and_texts.h"
#include "support/paths.h"
#include "uninstaller/checked_copy.h"

namespace {

HANDLE AsHandle(uint32_t value) { return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(value)); }
uint32_t AsValue(HANDLE handle) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)); }

bool Gone(PlatError code) { return code == 0 || code == kErrFileNotFound || code == kErrPathNotFound; }

}  // namespace

bool RemoveThroughCopy(const Text& ownPath, const Text& startFolder, int* exitCode) {
    const wchar_t* arguments = GetCommandLineW();
    Wide own(ownPath.c_str());
    // wsprintfW writes at most 1024 characters; a longer line runs without a copy.
    wchar_t temp[MAX_PATH + 1], line[1024];
    DWORD n = GetTempPathW(MAX_PATH + 1, temp);
    if (n == 0 || n > MAX_PATH || wcslen(arguments) + wcslen(own) > 960) return false;
    // A folder of its own per copy, so that two removals never share one and
    // nobody can have put anything at its name beforehand.
    CheckedCopy copy;
    if (!MakeCheckedCopy(temp, own, &copy)) return false;
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    HANDLE self = nullptr, codeRead = nullptr, codeWrite = nullptr;
    PROCESS_INFORMATION process = {};
    bool started = false;
    if ((self = OpenProcess(SYNCHRONIZE, TRUE, GetCurrentProcessId())) &&
        CreatePipe(&codeRead, &codeWrite, &inherited, 0) && SetHandleInformation(codeRead, HANDLE_FLAG_INHERIT, 0)) {
        // The copy gets the arguments as they were typed, then the link.
        wsprintfW(line, L"%s \"/_COPYOF=%u,%u,%s\"", arguments, AsValue(self), AsValue(codeWrite),
                  static_cast<const wchar_t*>(own));
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        // The window is the copy's: this program, started by the user, may hand
        // it the right to come to the front, which the copy would not have.
        AllowSetForegroundWindow(ASFW_ANY);
        // The copy inherits the checked file's handle (opened for deletion on
        // close), so its file goes when the last of the two ends.
        started = CreateProcessW(copy.file, line, nullptr, nullptr, TRUE, 0, nullptr,
                                 startFolder.empty() ? nullptr : static_cast<const wchar_t*>(Wide(startFolder.c_str())),
                                 &startup, &process);
    }
    if (started)
        ReleaseCheckedCopy(&copy);
    else
        DropCheckedCopy(&copy);
    CloseHandle(codeWrite);
    CloseHandle(self);
    if (started) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        // A copy that ends without handing a code over did not finish.
        DWORD code = kExitWithErrors, got = 0;
        if (!ReadFile(codeRead, &code, sizeof code, &got, nullptr) || got != sizeof code) code = kExitWithErrors;
        *exitCode = static_cast<int>(code);
    }
    CloseHandle(codeRead);
    return started;
}

int32_t EndAsCopy(const SelfCopyLink& link, int code, const Text& afterOwnEnd) {
    // The values come from a command line: only a pipe is written to.
    HANDLE pipe = AsHandle(link.codePipe);
    if (GetFileType(pipe) == FILE_TYPE_PIPE) {
        DWORD put = 0;
        WriteFile(pipe, &code, sizeof code, &put, nullptr);
        CloseHandle(pipe);
    }
    WaitForSingleObject(AsHandle(link.process), 30000);
    int32_t left = 0;
    size_t at = 0;
    for (size_t end; (end = afterOwnEnd.Find('\n', at)) != Text::npos; at = end + 1) {
        Text path = afterOwnEnd.Sub(at, end - at);
        bool folder = path.back() == '\\';
        Text name = WithoutTrailingBackslash(path);
        PlatError result = 0;
        // A scanner or the system may hold the ended program's file for a moment.
        for (int tries = 0; tries < 50; ++tries) {
            result = folder ? PlatRemoveDirectory(name.c_str()) : PlatDeleteFile(name.c_str());
            if (Gone(result) || folder) break;
            Sleep(100);
        }
        // A folder still holding something of someone else's stays, as in the removal.
        if (Gone(result) || (folder && left == 0)) continue;
        PlatDeleteAtRestart(name.c_str());
        ++left;
    }
    wchar_t self[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    if (n > 0 && n < MAX_PATH) RemoveCopyFolderAtEnd(self);
    return left;
}
