#include "uninstaller/checked_copy.h"

#include <cstring>
#include <cwchar>

#include "platform/platform.h"
#include "platform/win32/wide.h"

namespace {

const wchar_t kFolderPrefix[] = L"Vazararo-";
const wchar_t kFileName[] = L"Vazararo.exe";
// The uninstaller is far smaller; a larger file is not its image.
constexpr LONGLONG kMaxImage = 16 << 20;

void CloseHeld(HANDLE* handle) {
    if (*handle != INVALID_HANDLE_VALUE) CloseHandle(*handle);
    *handle = INVALID_HANDLE_VALUE;
}

// Exactly size bytes up to the end of the file.
bool ReadExactly(HANDLE file, BYTE* buffer, DWORD size) {
    DWORD total = 0, got = 0;
    // One byte more than expected shows a longer file.
    while (total <= size && ReadFile(file, buffer + total, size + 1 - total, &got, nullptr) && got > 0) total += got;
    return total == size;
}

// 128 random bits as the folder's name: a name nobody can plant a link at beforehand.
bool MakeFolder(const wchar_t* temp, CheckedCopy* copy) {
    BYTE random[16];
    size_t length = wcslen(temp);
    if (PlatRandomBytes(random, sizeof random) != 0 ||
        length + wcslen(kFolderPrefix) + 2 * sizeof random + 1 + wcslen(kFileName) >= MAX_PATH)
        return false;
    wchar_t name[MAX_PATH];
    wsprintfW(name, L"%s%s", temp, kFolderPrefix);
    wchar_t* at = name + wcslen(name);
    for (BYTE b : random) {
        *at++ = L"0123456789abcdef"[b >> 4];
        *at++ = L"0123456789abcdef"[b & 15];
    }
    *at = L'\0';
    char utf8[kUtf8PathBytes];
    if (!WideToUtf8(name, -1, utf8, sizeof utf8) || PlatCreatePrivateFolder(utf8) != 0) return false;
    lstrcpyW(copy->folder, name);
    // A folder replaced by a link between its creation and this open is not used.
    copy->folderHeld = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    BY_HANDLE_FILE_INFORMATION info;
    return copy->folderHeld != INVALID_HANDLE_VALUE && GetFileInformationByHandle(copy->folderHeld, &info) &&
           (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ==
               FILE_ATTRIBUTE_DIRECTORY;
}

bool WriteNew(CheckedCopy* copy, const BYTE* bytes, DWORD size) {
    wchar_t name[MAX_PATH];
    wsprintfW(name, L"%s\\%s", copy->folder, kFileName);
    HANDLE file = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    lstrcpyW(copy->file, name);
    DWORD put = 0;
    bool written = WriteFile(file, bytes, size, &put, nullptr) && put == size;
    return CloseHandle(file) && written;
}

// From here on the file can be neither written, renamed nor deleted by anyone
// (nor replaced with a link: that is opened as itself and compares unequal),
// so the bytes compared are the bytes that start.
bool HoldAndCheck(CheckedCopy* copy, const BYTE* image, BYTE* readBack, DWORD size) {
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    copy->fileHeld = CreateFileW(copy->file, GENERIC_READ | DELETE, FILE_SHARE_READ, &inherited, OPEN_EXISTING,
                                 FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    return copy->fileHeld != INVALID_HANDLE_VALUE && ReadExactly(copy->fileHeld, readBack, size) &&
           memcmp(image, readBack, size) == 0;
}

}  // namespace

bool MakeCheckedCopy(const wchar_t* tempFolder, const wchar_t* image, CheckedCopy* copy) {
    HANDLE own = CreateFileW(image, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (own == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size = {};
    BYTE* bytes = nullptr;
    bool read = GetFileSizeEx(own, &size) && size.QuadPart > 0 && size.QuadPart < kMaxImage &&
                (bytes = static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), 0, 2 * size.LowPart + 1))) &&
                ReadExactly(own, bytes, size.LowPart);
    CloseHandle(own);
    DWORD n = size.LowPart;
    bool made = read && MakeFolder(tempFolder, copy) && WriteNew(copy, bytes, n) &&
                HoldAndCheck(copy, bytes, bytes + n, n);
    if (bytes) HeapFree(GetProcessHeap(), 0, bytes);
    if (!made) DropCheckedCopy(copy);
    return made;
}

void ReleaseCheckedCopy(CheckedCopy* copy) {
    CloseHeld(&copy->fileHeld);
    CloseHeld(&copy->folderHeld);
}

void DropCheckedCopy(CheckedCopy* copy) {
    // A held file is deleted as its handle closes; else the one this copy made, if any.
    if (copy->fileHeld == INVALID_HANDLE_VALUE && copy->file[0]) DeleteFileW(copy->file);
    ReleaseCheckedCopy(copy);
    if (copy->folder[0]) RemoveDirectoryW(copy->folder);
    copy->file[0] = copy->folder[0] = L'\0';
}

void RemoveCopyFolderAtEnd(const wchar_t* copyPath) {
    wchar_t folder[MAX_PATH];
    if (wcslen(copyPath) >= MAX_PATH) return;
    lstrcpyW(folder, copyPath);
    wchar_t* cut = wcsrchr(folder, L'\\');
    if (!cut) return;
    *cut = L'\0';
    const wchar_t* name = wcsrchr(folder, L'\\');
    if (!name || wcsncmp(name + 1, kFolderPrefix, wcslen(kFolderPrefix)) != 0 ||
        wcslen(name + 1) != wcslen(kFolderPrefix) + 32)
        return;
    // Left open on purpose: the system closes it as the copy ends, and the
    // folder goes then if the copy's file is gone by that time. It seldom is
    // (the file goes with the running image, after the handles: Windows and
    // Wine alike), so the emptied folder is also left to the next restart.
    CreateFileW(folder, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    MoveFileExW(folder, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}
