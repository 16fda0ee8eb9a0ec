// Block file access through CreateFileA handles.
#include <windows.h>

#include "platform/platform.h"

static PlatFile FromHandle(HANDLE h) { return h == INVALID_HANDLE_VALUE ? nullptr : h; }

PlatFile PlatOpenRead(const char* name) {
    return FromHandle(CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
}

PlatFile PlatCreateWrite(const char* name) {
    return FromHandle(CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

PlatFile PlatOpenAppend(const char* name) {
    HANDLE h = CreateFileA(name, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return FromHandle(h);
}

size_t PlatRead(PlatFile file, void* buffer, size_t size) {
    DWORD got = 0;
    if (!ReadFile(static_cast<HANDLE>(file), buffer, static_cast<DWORD>(size), &got, nullptr)) return 0;
    return got;
}

size_t PlatWrite(PlatFile file, const void* buffer, size_t size) {
    DWORD put = 0;
    if (!WriteFile(static_cast<HANDLE>(file), buffer, static_cast<DWORD>(size), &put, nullptr)) return 0;
    return put;
}

bool PlatSeek(PlatFile file, uint32_t offset) {
    LONG high = 0;
    DWORD r = SetFilePointer(static_cast<HANDLE>(file), static_cast<LONG>(offset), &high, FILE_BEGIN);
    return !(r == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR);
}

void PlatClose(PlatFile file) {
    if (file) CloseHandle(static_cast<HANDLE>(file));
}
