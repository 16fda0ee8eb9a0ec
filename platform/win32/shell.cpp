// Special folders, shell links and program start through the shell.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "platform/platform.h"

bool PlatSpecialFolder(int csidl, char* buffer) {
    buffer[0] = '\0';
    LPITEMIDLIST pidl = nullptr;
    if (SHGetSpecialFolderLocation(nullptr, csidl, &pidl) != S_OK) return false;
    bool ok = SHGetPathFromIDListA(pidl, buffer) != 0;
    CoTaskMemFree(pidl);
    if (!ok) buffer[0] = '\0';
    return ok;
}

static int32_t SaveLink(IShellLinkA* link, const char* linkFile) {
    IPersistFile* file = nullptr;
    HRESULT r = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    if (FAILED(r)) return r;
    WCHAR wide[256];
    // A name that does not fit is not saved rather than saved under a cut name.
    if (MultiByteToWideChar(CP_ACP, 0, linkFile, -1, wide, 256) == 0)
        r = HRESULT_FROM_WIN32(GetLastError());
    else
        r = file->Save(wide, TRUE);
    file->Release();
    return r;
}

int32_t PlatSaveShellLink(const char* linkFile, const char* target, const char* workingDir, const char* arguments) {
    CoInitialize(nullptr);
    IShellLinkA* link = nullptr;
    HRESULT r = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                 reinterpret_cast<void**>(&link));
    if (SUCCEEDED(r)) {
        link->SetPath(target);
        link->SetWorkingDirectory(workingDir);
        if (arguments) link->SetArguments(arguments);
        r = SaveLink(link, linkFile);
        link->Release();
    }
    CoUninitialize();
    return SUCCEEDED(r) ? 0 : r;
}

void PlatStartHidden(void* ownerWindow, const char* file, const char* parameters, const char* directory) {
    ShellExecuteA(static_cast<HWND>(ownerWindow), "open", file, parameters, directory, SW_HIDE);
}
