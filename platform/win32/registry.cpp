// Registry values under the two roots the installer uses.
#include <windows.h>

#include <cstring>

#include "platform/platform.h"

static HKEY RootKey(RegRoot root) { return root == RegRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

bool PlatRegQuery(RegRoot root, const char* key, const char* value, char* buffer, uint32_t size) {
    HKEY h;
    if (RegOpenKeyExA(RootKey(root), key, 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    DWORD n = size;
    LONG r = RegQueryValueExA(h, value, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &n);
    RegCloseKey(h);
    return r == ERROR_SUCCESS;
}

bool PlatRegSetString(RegRoot root, const char* key, const char* value, const char* data) {
    HKEY h;
    if (RegCreateKeyExA(RootKey(root), key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &h,
                        nullptr) != ERROR_SUCCESS)
        return false;
    LONG r = RegSetValueExA(h, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(data),
                            static_cast<DWORD>(strlen(data) + 1));
    RegCloseKey(h);
    return r == ERROR_SUCCESS;
}
