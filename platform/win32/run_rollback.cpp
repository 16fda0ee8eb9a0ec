// The calls a run that can be rolled back makes besides the ordinary ones:
// flushing its journal, keeping replaced files aside, finding files in use.
#include <windows.h>

#include <cstring>

#include "platform/platform.h"
#include "platform/win32/links.h"
#include "platform/win32/native_view.h"
#include "platform/win32/wide.h"

PlatError PlatFlushFile(PlatFile file) { return FlushFileBuffers(static_cast<HANDLE>(file)) ? 0 : GetLastError(); }

PlatError PlatMoveNoReplace(const char* from, const char* to) {
    NativeFileView view;
    Wide source(from), target(to);
    if (DWORD link = LinkOnTheWay(source, false) | LinkOnTheWay(target, false)) return link;
    return MoveFileExW(source, target, 0) ? 0 : GetLastError();
}

static void IdentityOf(HANDLE h, PlatFileId* id) {
    BY_HANDLE_FILE_INFORMATION info;
    *id = PlatFileId();
    if (!GetFileInformationByHandle(h, &info)) return;
    id->volume = info.dwVolumeSerialNumber;
    id->index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
}

// Every sharing mode is offered, so that only a holder that refuses writing or
// deleting (a running program's image, a file opened without sharing) answers.
PlatError PlatProbeReplace(const char* name, PlatFileId* id) {
    NativeFileView view;
    HANDLE h = CreateFileW(Wide(name), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return GetLastError();
    IdentityOf(h, id);
    CloseHandle(h);
    return 0;
}

// Sharing reading only: nobody can write, rename, delete or replace the file
// between the check of its identity and the move through this very handle.
PlatError PlatOpenToMove(const char* name, PlatFile* file, PlatFileId* id) {
    NativeFileView view;
    *file = nullptr;
    Wide wide(name);
    if (DWORD link = LinkOnTheWay(wide, true)) return link;
    HANDLE h = CreateFileW(wide, GENERIC_READ | DELETE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return GetLastError();
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        CloseHandle(h);
        return ERROR_CANT_ACCESS_FILE;
    }
    IdentityOf(h, id);
    *file = h;
    return 0;
}

PlatError PlatMoveOpen(PlatFile file, const char* to) {
    NativeFileView view;
    Wide target(to);
    if (DWORD link = LinkOnTheWay(target, false)) return link;
    // FILE_RENAME_INFO ends in the name; a kept file's target longer than
    // MAX_PATH is refused rather than cut.
    union {
        FILE_RENAME_INFO info;
        char bytes[sizeof(FILE_RENAME_INFO) + sizeof(wchar_t) * MAX_PATH];
    } rename = {};
    size_t length = 0;
    for (; target.get()[length] && length < MAX_PATH - 1; ++length) rename.info.FileName[length] = target.get()[length];
    if (target.get()[length]) return ERROR_FILENAME_EXCED_RANGE;
    rename.info.ReplaceIfExists = TRUE;
    rename.info.FileNameLength = static_cast<DWORD>(length * sizeof(wchar_t));
    return SetFileInformationByHandle(static_cast<HANDLE>(file), FileRenameInfo, &rename, sizeof rename)
               ? 0
               : GetLastError();
}

PlatError PlatReplaceAtRestart(const char* from, const char* to) {
    NativeFileView view;
    Wide source(from), target(to);
    if (DWORD link = LinkOnTheWay(source, false) | LinkOnTheWay(target, false)) return link;
    return MoveFileExW(source, target, MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING) ? 0 : GetLastError();
}

namespace {

// The Restart Manager's types, as rstrtmgr.dll takes them; it is loaded when
// asked, from the system folder only, so that Windows without it still runs us.
struct RmUniqueProcess {
    DWORD processId;
    FILETIME startTime;
};
struct RmProcessInfo {
    RmUniqueProcess process;
    WCHAR appName[256];
    WCHAR serviceShortName[64];
    DWORD applicationType;
    ULONG appStatus;
    DWORD sessionId;
    BOOL restartable;
};
using RmStartSessionFn = DWORD(WINAPI*)(DWORD*, DWORD, WCHAR*);
using RmRegisterResourcesFn = DWORD(WINAPI*)(DWORD, UINT, const WCHAR**, UINT, RmUniqueProcess*, UINT, const WCHAR**);
using RmGetListFn = DWORD(WINAPI*)(DWORD, UINT*, UINT*, RmProcessInfo*, DWORD*);
using RmEndSessionFn = DWORD(WINAPI*)(DWORD);
constexpr UINT kMostHolders = 16;
// The Restart Manager is asked about this many files at most; the rest are listed.
constexpr UINT kMostFiles = 64;
constexpr DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32

}  // namespace

void PlatProgramsHolding(const char* files, char* buffer, size_t size) {
    if (size) buffer[0] = '\0';
    HMODULE rm = LoadLibraryExW(L"rstrtmgr.dll", nullptr, kSearchSystem32);
    if (!rm) return;
    auto start = reinterpret_cast<RmStartSessionFn>(reinterpret_cast<void*>(GetProcAddress(rm, "RmStartSession")));
    auto add = reinterpret_cast<RmRegisterResourcesFn>(reinterpret_cast<void*>(GetProcAddress(rm, "RmRegisterResources")));
    auto list = reinterpret_cast<RmGetListFn>(reinterpret_cast<void*>(GetProcAddress(rm, "RmGetList")));
    auto end = reinterpret_cast<RmEndSessionFn>(reinterpret_cast<void*>(GetProcAddress(rm, "RmEndSession")));
    DWORD session = 0;
    WCHAR key[33] = {};
    // The lines become one wide block, each line cut at its break.
    Wide wide(files);
    WCHAR* block = wide.get();
    const WCHAR* names[kMostFiles];
    UINT count = 0;
    for (WCHAR* p = block; p && *p && count < kMostFiles;) {
        names[count++] = p;
        while (*p && *p != L'\n') ++p;
        if (*p) *p++ = L'\0';
    }
    if (start && add && list && end && count && start(&session, 0, key) == ERROR_SUCCESS) {
        RmProcessInfo info[kMostHolders];
        UINT needed = 0, got = kMostHolders;
        DWORD reasons = 0;
        if (add(session, count, names, 0, nullptr, 0, nullptr) == ERROR_SUCCESS &&
            list(session, &needed, &got, info, &reasons) == ERROR_SUCCESS) {
            size_t used = 0;
            for (UINT k = 0; k < got && k < kMostHolders; ++k) {
                info[k].appName[255] = L'\0';
                int n = WideCharToMultiByte(CP_UTF8, 0, info[k].appName, -1, buffer + used,
                                            static_cast<int>(size - used), nullptr, nullptr);
                if (n <= 1) continue;
                used += static_cast<size_t>(n);
                buffer[used - 1] = '\n';
            }
            if (used) buffer[used - 1] = '\0';
        }
        end(session);
    }
    FreeLibrary(rm);
}
