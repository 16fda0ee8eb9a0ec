// Files the installer writes itself, from the package appended to it.
#include <windows.h>

#include "platform/platform.h"

PlatError PlatCreateNew(const char* name, PlatFile* file) {
    HANDLE h = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    *file = h == INVALID_HANDLE_VALUE ? nullptr : h;
    return *file ? 0 : GetLastError();
}

PlatError PlatSetWriteTime(PlatFile file, uint64_t fileTime) {
    FILETIME t;
    t.dwLowDateTime = static_cast<DWORD>(fileTime);
    t.dwHighDateTime = static_cast<DWORD>(fileTime >> 32);
    return SetFileTime(static_cast<HANDLE>(file), nullptr, nullptr, &t) ? 0 : GetLastError();
}

PlatError PlatSetFileAttributes(const char* name, uint32_t attributes) {
    return SetFileAttributesA(name, attributes) ? 0 : GetLastError();
}
