// Private-profile (INI file) access.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/links.h"
#include "platform/win32/wide.h"

size_t PlatProfileRead(const char* section, const char* key, const char* def, char* buffer, size_t size,
                       const char* file) {
    // With no room there is nowhere for even the terminating zero, so nothing is written.
    if (size == 0) return 0;
    // The wide buffer has as many units as the caller has bytes, and any text that fits in UTF-8
    // needs no more UTF-16 units than that.
    wchar_t* wide = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, size * sizeof(wchar_t)));
    if (!wide) {
        buffer[0] = '\0';
        return 0;
    }
    // n counts the wide characters copied, without the terminating zero, and def comes back when
    // the key is missing.
    DWORD n = GetPrivateProfileStringW(Wide(section), Wide(key), Wide(def), wide, static_cast<DWORD>(size), Wide(file));
    size_t put = WideToUtf8(wide, static_cast<int>(n), buffer, size);
    HeapFree(GetProcessHeap(), 0, wide);
    return put;
}

PlatError PlatProfileWrite(const char* section, const char* key, const char* value, const char* file) {
    Wide wide(file);
    // The INI file itself is checked too, since the write creates or rewrites it.
    if (DWORD link = LinkOnTheWay(wide, true)) return link;
    return WritePrivateProfileStringW(Wide(section), Wide(key), Wide(value), wide) ? 0 : GetLastError();
}
