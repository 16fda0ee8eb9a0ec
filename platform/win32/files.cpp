// File search, attributes, folders and error texts through the ANSI Win32 calls.
#include <windows.h>

#include <cstring>

#include "platform/platform.h"

static void FillFindData(const WIN32_FIND_DATAA& w, PlatFindData* data) {
    data->attributes = w.dwFileAttributes;
    data->sizeLow = w.nFileSizeLow;
    data->sizeHigh = w.nFileSizeHigh;
    FILETIME local;
    WORD date = 0, time = 0;
    FileTimeToLocalFileTime(&w.ftLastWriteTime, &local);
    FileTimeToDosDateTime(&local, &date, &time);
    data->dosDateTime = static_cast<int32_t>((static_cast<uint32_t>(date) << 16) | time);
    memcpy(data->name, w.cFileName, sizeof(data->name));
    data->name[sizeof(data->name) - 1] = '\0';
}

PlatSearch PlatFindFirst(const char* pattern, PlatFindData* data) {
    WIN32_FIND_DATAA w;
    HANDLE h = FindFirstFileA(pattern, &w);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    FillFindData(w, data);
    return h;
}

bool PlatFindNext(PlatSearch search, PlatFindData* data) {
    WIN32_FIND_DATAA w;
    if (!FindNextFileA(static_cast<HANDLE>(search), &w)) return false;
    FillFindData(w, data);
    return true;
}

void PlatFindClose(PlatSearch search) { FindClose(static_cast<HANDLE>(search)); }

uint32_t PlatLastError() { return GetLastError(); }

size_t PlatErrorText(uint32_t code, char* buffer, size_t size) {
    if (size == 0) return 0;
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                             buffer, static_cast<DWORD>(size), nullptr);
    if (n == 0) {
        // No system text: the number itself is still more useful than nothing.
        char digits[16];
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
    buffer[n] = '\0';
    return n;
}

uint32_t PlatGetFileAttributes(const char* name) { return GetFileAttributesA(name); }
bool PlatCreateDirectory(const char* name) { return CreateDirectoryA(name, nullptr) != 0; }
bool PlatCopyFile(const char* from, const char* to, bool failIfExists) {
    return CopyFileA(from, to, failIfExists) != 0;
}
bool PlatDeleteFile(const char* name) { return DeleteFileA(name) != 0; }

// The folder calls return the needed size when the buffer is too small; that
// counts as failure here so callers never read a truncated path.
static size_t FolderResult(UINT n, char* buffer, size_t size) {
    if (n == 0 || n >= size) {
        if (size) buffer[0] = '\0';
        return 0;
    }
    return n;
}

size_t PlatCurrentDirectory(char* buffer, size_t size) {
    return FolderResult(GetCurrentDirectoryA(static_cast<DWORD>(size), buffer), buffer, size);
}
size_t PlatWindowsDirectory(char* buffer, size_t size) {
    return FolderResult(GetWindowsDirectoryA(buffer, static_cast<UINT>(size)), buffer, size);
}
size_t PlatSystemDirectory(char* buffer, size_t size) {
    return FolderResult(GetSystemDirectoryA(buffer, static_cast<UINT>(size)), buffer, size);
}
