// Files the installer writes itself, from the package appended to it.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/links.h"
#include "platform/win32/native_view.h"
#include "platform/win32/wide.h"

PlatError PlatCreateNew(const char* name, PlatFile* file) {
    NativeFileView view;
    Wide wide(name);
    *file = nullptr;
    // With false only the folders on the way are checked, and the file itself is then made with
    // CREATE_NEW.
    if (DWORD link = LinkOnTheWay(wide, false)) return link;
    // Share mode 0 keeps every other opener out while the installer writes the new file.
    HANDLE h = CreateFileW(wide, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    *file = h == INVALID_HANDLE_VALUE ? nullptr : h;
    return *file ? 0 : GetLastError();
}

PlatError PlatSetWriteTime(PlatFile file, uint64_t fileTime) {
    FILETIME t;
    // The 64-bit FILETIME is split into halves: 0x0000000100000002 gives low 2 and high 1.
    t.dwLowDateTime = static_cast<DWORD>(fileTime);
    t.dwHighDateTime = static_cast<DWORD>(fileTime >> 32);
    // Null creation and access times leave those two untouched, so only the last-write time
    // changes.
    return SetFileTime(static_cast<HANDLE>(file), nullptr, nullptr, &t) ? 0 : GetLastError();
}

PlatError PlatSetFileAttributes(const char* name, uint32_t attributes) {
    NativeFileView view;
    Wide wide(name);
    // With true the name itself is refused too when it is a link or junction, not only the folders
    // on its way.
    if (DWORD link = LinkOnTheWay(wide, true)) return link;
    return SetFileAttributesW(wide, attributes) ? 0 : GetLastError();
}

// The same conversion the search's answer goes through, so that the two agree.
uint32_t PlatLocalDosTime(uint64_t fileTime) {
    FILETIME utc, local;
    utc.dwLowDateTime = static_cast<DWORD>(fileTime);
    utc.dwHighDateTime = static_cast<DWORD>(fileTime >> 32);
    WORD date = 0, time = 0;
    FileTimeToLocalFileTime(&utc, &local);
    FileTimeToDosDateTime(&local, &date, &time);
    // The DOS date goes in the high 16 bits and the time in the low 16, the layout PlatUtcDosTime
    // splits apart again.
    return (static_cast<uint32_t>(date) << 16) | time;
}

uint32_t PlatUtcDosTime(uint32_t localDosTime) {
    FILETIME local, utc;
    WORD date = 0, time = 0;
    // Any failing step, such as a DOS date or time out of range, gives 0 instead of a time.
    if (!DosDateTimeToFileTime(static_cast<WORD>(localDosTime >> 16), static_cast<WORD>(localDosTime), &local) ||
        !LocalFileTimeToFileTime(&local, &utc) || !FileTimeToDosDateTime(&utc, &date, &time))
        return 0;
    return (static_cast<uint32_t>(date) << 16) | time;
}
