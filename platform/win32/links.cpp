// Links and junctions on the way to a file the programs change. Both run
// elevated, and a folder a user may write (the product's, ~o) can be swapped
// for a link to another folder between two runs: a deletion or a move by name
// would then act there. Under Wine a Unix symbolic link to a folder reports
// FILE_ATTRIBUTE_REPARSE_POINT with a reparse tag of 0 (Wine 8.0); one to a
// file reports nothing, and is met by the identity checks of the kept files.
#include "platform/win32/links.h"

#include "platform/platform.h"
#include "platform/win32/native_view.h"
#include "platform/win32/wide.h"

namespace {

// The deepest folder last found free of links: its parents are free too. A
// copy meets its targets folder by folder, so one is enough to spare nearly
// every look-up (each costs a system call, about 20 us under Wine).
wchar_t checked[MAX_PATH + 1];
SRWLOCK lock = SRWLOCK_INIT;

// A link or junction reaches another path than its own; a volume mounted at
// a folder (which only an administrator can do; Wine reports a mounted Unix
// file system so too) and a reparse point that is the file itself
// (OneDrive's placeholders, deduplication) are reached where the path says.
// Wine reports a Unix symbolic link to a folder as a reparse point too.
bool IsLink(const wchar_t* path, DWORD attributes) {
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
    HANDLE h = CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return true;
    wchar_t reached[MAX_PATH + 8];
    DWORD n = GetFinalPathNameByHandleW(h, reached, MAX_PATH + 8, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    CloseHandle(h);
    // "\\?\C:\..." for a drive, "\\?\UNC\server\..." for a share.
    const wchar_t* at = reached + 4;
    if (n >= 8 && reached[4] == L'U' && reached[5] == L'N' && reached[6] == L'C' && reached[7] == L'\\') {
        at = reached + 6;
        reached[6] = L'\\';
    }
    return n < 4 || n >= MAX_PATH + 8 || CompareStringOrdinal(at, -1, path, -1, TRUE) != CSTR_EQUAL;
}

// Where the first folder below the root begins: after "C:\" or "\\server\share\".
size_t RootLength(const wchar_t* path) {
    if (path[0] && path[1] == L':' && path[2] == L'\\') return 3;
    if (path[0] != L'\\' || path[1] != L'\\') return 0;
    size_t k = 2;
    for (int pieces = 0; path[k] && pieces < 2; ++k)
        if (path[k] == L'\\') ++pieces;
    return k;
}

}  // namespace

DWORD LinkOnTheWay(const wchar_t* path, bool target) {
    NativeFileView view;
    size_t length = 0, start = RootLength(path);
    while (path[length]) ++length;
    wchar_t prefix[MAX_PATH + 1];
    if (length > MAX_PATH) return target && IsLink(path, GetFileAttributesW(path)) ? ERROR_CANT_ACCESS_FILE : 0;
    for (size_t k = 0; k <= length; ++k) prefix[k] = path[k];
    AcquireSRWLockExclusive(&lock);
    // The folders path shares with the checked one are free of links too.
    size_t k = 0;
    for (; checked[k] && path[k] == checked[k]; ++k)
        if (path[k] == L'\\' && k >= start) start = k + 1;
    if (k && !checked[k] && path[k] == L'\\') start = k + 1;
    ReleaseSRWLockExclusive(&lock);
    size_t freeUpTo = 0;
    for (k = start; k <= length; ++k) {
        if (k < length && path[k] != L'\\') continue;
        if (k == length && !target) break;
        prefix[k] = L'\0';
        DWORD attributes = GetFileAttributesW(prefix);
        if (IsLink(prefix, attributes)) return ERROR_CANT_ACCESS_FILE;
        // Nothing beyond a missing folder can be a link yet.
        if (attributes == INVALID_FILE_ATTRIBUTES) break;
        if (k < length) freeUpTo = k;
        prefix[k] = path[k];
    }
    if (freeUpTo) {
        AcquireSRWLockExclusive(&lock);
        for (k = 0; k < freeUpTo; ++k) checked[k] = path[k];
        checked[freeUpTo] = L'\0';
        ReleaseSRWLockExclusive(&lock);
    }
    return 0;
}

void ForgetCheckedFolders() {
    AcquireSRWLockExclusive(&lock);
    checked[0] = L'\0';
    ReleaseSRWLockExclusive(&lock);
}

PlatError PlatNoLinkOnTheWay(const char* path) { return LinkOnTheWay(Wide(path), false); }
