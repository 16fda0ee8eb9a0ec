// Registry values under the two roots the installer uses.
#include <windows.h>

#include <cstring>

#include "platform/platform.h"

static HKEY RootKey(RegRoot root) { return root == RegRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

// The registry calls return their code instead of setting the last error.
PlatError PlatRegQuery(RegRoot root, const char* key, const char* value, char* buffer, uint32_t size) {
    HKEY h;
    LONG r = RegOpenKeyExA(RootKey(root), key, 0, KEY_READ, &h);
    if (r != ERROR_SUCCESS) return r;
    DWORD n = size;
    r = RegQueryValueExA(h, value, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &n);
    RegCloseKey(h);
    return r;
}

PlatError PlatRegSetString(RegRoot root, const char* key, const char* value, const char* data) {
    HKEY h;
    LONG r = RegCreateKeyExA(RootKey(root), key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &h,
                             nullptr);
    if (r != ERROR_SUCCESS) return r;
    r = RegSetValueExA(h, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(data), static_cast<DWORD>(strlen(data) + 1));
    RegCloseKey(h);
    return r;
}

PlatError PlatRegSetDword(RegRoot root, const char* key, const char* value, uint32_t data) {
    HKEY h;
    LONG r = RegCreateKeyExA(RootKey(root), key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &h,
                             nullptr);
    if (r != ERROR_SUCCESS) return r;
    DWORD number = data;
    r = RegSetValueExA(h, value, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    RegCloseKey(h);
    return r;
}
