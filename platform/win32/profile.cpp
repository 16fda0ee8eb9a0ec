// Private-profile (INI file) access.
#include <windows.h>

#include "platform/platform.h"

size_t PlatProfileRead(const char* section, const char* key, const char* def, char* buffer, size_t size,
                       const char* file) {
    return GetPrivateProfileStringA(section, key, def, buffer, static_cast<DWORD>(size), file);
}

PlatError PlatProfileWrite(const char* section, const char* key, const char* value, const char* file) {
    return WritePrivateProfileStringA(section, key, value, file) ? 0 : GetLastError();
}
