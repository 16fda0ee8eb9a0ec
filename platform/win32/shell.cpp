// Special folders, shell links and program start through the shell.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "platform/platform.h"
#include "platform/win32/links.h"
#include "platform/win32/wide.h"

PlatError PlatSpecialFolder(int csidl, char* buffer) {
    buffer[0] = '\0';
    LPITEMIDLIST pidl = nullptr;
    HRESULT r = SHGetSpecialFolderLocation(nullptr, csidl, &pidl);
    if (r != S_OK) return static_cast<PlatError>(FAILED(r) ? r : E_FAIL);
    wchar_t wide[MAX_PATH + 1];
    bool ok = SHGetPathFromIDListW(pidl, wide) != 0 && WideToUtf8(wide, -1, buffer, kPlatPathBytes) != 0;
    CoTaskMemFree(pidl);
    if (ok) return 0;
    // A folder of the shell's namespace with no place in the file system.
    buffer[0] = '\0';
    return ERROR_PATH_NOT_FOUND;
}

static HRESULT SaveLink(IShellLinkW* link, const char* linkFile) {
    IPersistFile* file = nullptr;
    HRESULT r = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    if (FAILED(r)) return r;
    WCHAR wide[256];
    // A name that does not fit is not saved rather than saved under a cut name.
    if (MultiByteToWideChar(CP_UTF8, 0, linkFile, -1, wide, 256) == 0)
        r = HRESULT_FROM_WIN32(GetLastError());
    else if (DWORD refused = LinkOnTheWay(wide, true))
        r = HRESULT_FROM_WIN32(refused);
    else
        r = file->Save(wide, TRUE);
    file->Release();
    return r;
}

PlatError PlatSaveShellLink(const char* linkFile, const char* target, const char* workingDir, const char* arguments) {
    CoInitialize(nullptr);
    IShellLinkW* link = nullptr;
    HRESULT r = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&link));
    if (SUCCEEDED(r)) {
        link->SetPath(Wide(target));
        link->SetWorkingDirectory(Wide(workingDir));
        if (arguments) link->SetArguments(Wide(arguments));
        r = SaveLink(link, linkFile);
        link->Release();
    }
    CoUninitialize();
    return SUCCEEDED(r) ? 0 : static_cast<PlatError>(r);
}

PlatError PlatStartHidden(void* ownerWindow, const char* file, const char* parameters, const char* directory) {
    SetLastError(NO_ERROR);
    INT_PTR r = reinterpret_cast<INT_PTR>(
        ShellExecuteW(static_cast<HWND>(ownerWindow), L"open", Wide(file), Wide(parameters), Wide(directory), SW_HIDE));
    if (r > 32) return 0;
    // The result's small codes only partly match the system's; the last error
    // names the reason where the shell sets it (a file that is no program: 193).
    PlatError code = GetLastError();
    return code ? code : r ? static_cast<PlatError>(r) : ERROR_NOT_ENOUGH_MEMORY;
}
