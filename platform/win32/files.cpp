// File search, attributes, folders and error texts.
#include <windows.h>

#include <cstring>

#include "platform/platform.h"
#include "platform/win32/links.h"
#include "platform/win32/native_view.h"
#include "platform/win32/wide.h"

// The last write time is turned into local time and then packed with the DOS date in the high 16
// bits and the DOS time in the low 16; both stay 0 if the conversion fails.
static void FillFindData(const WIN32_FIND_DATAW& w, PlatFindData* data) {
    data->attributes = w.dwFileAttributes;
    data->sizeLow = w.nFileSizeLow;
    data->sizeHigh = w.nFileSizeHigh;
    FILETIME local;
    WORD date = 0, time = 0;
    FileTimeToLocalFileTime(&w.ftLastWriteTime, &local);
    FileTimeToDosDateTime(&local, &date, &time);
    data->dosDateTime = static_cast<int32_t>((static_cast<uint32_t>(date) << 16) | time);
    WideToUtf8(w.cFileName, -1, data->name, sizeof data->name);
}

PlatError PlatFindFirst(const char* pattern, PlatSearch* search, PlatFindData* data) {
    WIN32_FIND_DATAW w;
    NativeFileView view;
    HANDLE h = FindFirstFileW(Wide(pattern), &w);
    *search = nullptr;
    // The handle is stored only once the data is filled, so *search stays null on failure.
    if (h == INVALID_HANDLE_VALUE) return GetLastError();
    FillFindData(w, data);
    *search = h;
    return 0;
}

PlatError PlatFindNext(PlatSearch search, PlatFindData* data) {
    WIN32_FIND_DATAW w;
    // When the listing is exhausted, this fails with ERROR_NO_MORE_FILES, like any other error.
    if (!FindNextFileW(static_cast<HANDLE>(search), &w)) return GetLastError();
    FillFindData(w, data);
    return 0;
}

void PlatFindClose(PlatSearch search) { FindClose(static_cast<HANDLE>(search)); }

static DWORD SystemText(DWORD code, char* buffer, size_t size) {
    wchar_t wide[512];
    // At most 512 wide characters come back; n counts them without the terminator, and 0 means the
    // system has no text.
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, wide,
                             sizeof wide / sizeof wide[0], nullptr);
    return n ? static_cast<DWORD>(WideToUtf8(wide, static_cast<int>(n), buffer, size)) : 0;
}

// An HRESULT with FACILITY_WIN32 is retried as its code, e.g. 0x80070002 has facility 7 and is
// looked up again as 2.
size_t PlatErrorText(PlatError code, char* buffer, size_t size) {
    if (size == 0) return 0;
    DWORD n = SystemText(code, buffer, size);
    // The shell's HRESULTs often wrap a Win32 code that has a text where the
    // HRESULT itself has none (under Wine, most of them).
    if (n == 0 && HRESULT_FACILITY(code) == FACILITY_WIN32) n = SystemText(HRESULT_CODE(code), buffer, size);
    if (n == 0) {
        // No system text: the number itself is still more useful than nothing.
        char digits[16];
        // The digits are gathered lowest first and copied back from the end, so 345 gives "Error
        // 345"; output stops one short of size, so with size 4 only "Err" remains.
        size_t d = 0;
        do {
            digits[d++] = static_cast<char>('0' + code % 10);
            code /= 10;
        } while (code);
        const char prefix[] = "Error ";
        for (size_t i = 0; prefix[i] && n + 1 < size; ++i) buffer[n++] = prefix[i];
        while (d && n + 1 < size) buffer[n++] = digits[--d];
        buffer[n] = '\0';
        return n;
    }
    while (n && (buffer[n - 1] == '\r' || buffer[n - 1] == '\n' || buffer[n - 1] == ' ')) --n;
    // Cuts the line break and spaces that system texts end with, e.g. "Done.\r\n" becomes "Done.".
    buffer[n] = '\0';
    return n;
}

static PlatError Done(BOOL ok) { return ok ? 0 : GetLastError(); }

PlatError PlatGetFileAttributes(const char* name, uint32_t* attributes) {
    NativeFileView view;
    *attributes = GetFileAttributesW(Wide(name));
    // On failure, INVALID_FILE_ATTRIBUTES is still left in *attributes.
    return Done(*attributes != INVALID_FILE_ATTRIBUTES);
}
PlatError PlatCreateDirectory(const char* name) {
    NativeFileView view;
    Wide wide(name);
    // false checks only the folders above name, not the name itself; PlatDeleteFile does the same.
    if (DWORD link = LinkOnTheWay(wide, false)) return link;
    return Done(CreateDirectoryW(wide, nullptr));
}
PlatError PlatDeleteFile(const char* name) {
    NativeFileView view;
    Wide wide(name);
    if (DWORD link = LinkOnTheWay(wide, false)) return link;
    return Done(DeleteFileW(wide));
}

// The folder calls return the needed size when the buffer is too small; that
// counts as failure here so callers never read a truncated path.
static PlatError FolderResult(UINT n, char* buffer, size_t size) {
    // E.g. with size 260, n 259 succeeds and n 260 fails; n 0 returns the call's last error, or
    // ERROR_INSUFFICIENT_BUFFER if that error is 0, and every failure leaves an empty buffer.
    if (n != 0 && n < size) return 0;
    PlatError code = n == 0 ? GetLastError() : ERROR_INSUFFICIENT_BUFFER;
    if (size) buffer[0] = '\0';
    return code ? code : ERROR_INSUFFICIENT_BUFFER;
}

// The wide answer in UTF-8, by FolderResult's rules.
static PlatError FolderAsUtf8(UINT n, const wchar_t* wide, UINT wideSize, char* buffer, size_t size) {
    // A wide answer that fits is converted and then checked against size the same way; a failed
    // conversion goes in as 0xFFFFFFFF, so it reads as too small instead of fetching GetLastError.
    if (n != 0 && n < wideSize) {
        size_t put = WideToUtf8(wide, static_cast<int>(n), buffer, size);
        return FolderResult(put ? static_cast<UINT>(put) : 0xFFFFFFFFu, buffer, size);
    }
    return FolderResult(n, buffer, size);
}

PlatError PlatCurrentDirectory(char* buffer, size_t size) {
    wchar_t wide[MAX_PATH + 1];
    // Each folder call gets MAX_PATH + 1 wide characters, so a longer folder comes back as an
    // insufficient buffer.
    return FolderAsUtf8(GetCurrentDirectoryW(MAX_PATH + 1, wide), wide, MAX_PATH + 1, buffer, size);
}
PlatError PlatWindowsDirectory(char* buffer, size_t size) {
    wchar_t wide[MAX_PATH + 1];
    return FolderAsUtf8(GetWindowsDirectoryW(wide, MAX_PATH + 1), wide, MAX_PATH + 1, buffer, size);
}
PlatError PlatSystemDirectory(char* buffer, size_t size) {
    wchar_t wide[MAX_PATH + 1];
    return FolderAsUtf8(GetSystemDirectoryW(wide, MAX_PATH + 1), wide, MAX_PATH + 1, buffer, size);
}
