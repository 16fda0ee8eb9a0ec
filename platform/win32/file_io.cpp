// Block file access through CreateFile handles.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/links.h"
#include "platform/win32/native_view.h"
#include "platform/win32/wide.h"

// Turns CreateFileW's INVALID_HANDLE_VALUE into a null PlatFile and the thread's last error, and
// any valid handle into 0.
static PlatError Opened(HANDLE h, PlatFile* file) {
    *file = h == INVALID_HANDLE_VALUE ? nullptr : h;
    return *file ? 0 : GetLastError();
}

// Opens only an existing file; others may read it at the same time, but the open fails while
// another holds it for writing.
PlatError PlatOpenRead(const char* name, PlatFile* file) {
    NativeFileView view;
    return Opened(
        CreateFileW(Wide(name), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr), file);
}

PlatError PlatCreateWrite(const char* name, PlatFile* file) {
    NativeFileView view;
    Wide wide(name);
    *file = nullptr;
    // *file is cleared first, so that a refused link leaves it null; true also checks the final
    // name, which is then truncated.
    if (DWORD link = LinkOnTheWay(wide, true)) return link;
    // CREATE_ALWAYS empties an existing file, and share mode 0 keeps any other open out until the
    // handle is closed.
    return Opened(CreateFileW(wide, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr), file);
}

PlatError PlatOpenAppend(const char* name, PlatFile* file) {
    NativeFileView view;
    Wide wide(name);
    *file = nullptr;
    if (DWORD link = LinkOnTheWay(wide, true)) return link;
    // With FILE_APPEND_DATA alone, every write goes to the end of the file; OPEN_ALWAYS makes a
    // missing one.
    return Opened(
        CreateFileW(wide, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr),
        file);
}

PlatError PlatRead(PlatFile file, void* buffer, size_t size, size_t* got) {
    DWORD n = 0;
    // size is narrowed to DWORD, so callers keep it below 4 GiB; *got is 0 at the end of the file
    // and on failure.
    BOOL ok = ReadFile(static_cast<HANDLE>(file), buffer, static_cast<DWORD>(size), &n, nullptr);
    *got = ok ? n : 0;
    return ok ? 0 : GetLastError();
}

PlatError PlatWrite(PlatFile file, const void* buffer, size_t size) {
    DWORD put = 0;
    if (!WriteFile(static_cast<HANDLE>(file), buffer, static_cast<DWORD>(size), &put, nullptr)) return GetLastError();
    // A short write without an error is a full disk.
    return put == size ? 0 : ERROR_DISK_FULL;
}

PlatError PlatSeek(PlatFile file, uint32_t offset) {
    LONG high = 0;
    // With high passed, INVALID_SET_FILE_POINTER can also be a real position, so the error is
    // cleared first and that case then returns 0.
    SetLastError(NO_ERROR);
    // With high at 0, the two halves form one distance from the start, so any uint32_t offset up
    // to 4 GiB - 1 is reached.
    DWORD r = SetFilePointer(static_cast<HANDLE>(file), static_cast<LONG>(offset), &high, FILE_BEGIN);
    return r == INVALID_SET_FILE_POINTER ? GetLastError() : 0;
}

void PlatClose(PlatFile file) {
    // A null file is skipped, so a handle left null by a failed open can still be closed.
    if (file) CloseHandle(static_cast<HANDLE>(file));
}
