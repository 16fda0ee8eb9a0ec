// Registry values under the two roots the installer uses.
#include <windows.h>

#include <cstring>

#include "platform/platform.h"
#include "platform/win32/native_view.h"
#include "platform/win32/wide.h"

// Every root other than CurrentUser maps to HKEY_LOCAL_MACHINE.
static HKEY RootKey(RegRoot root) { return root == RegRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

// The 64-bit install mode reads and writes the machine's keys in the 64-bit
// view (no WOW6432Node); the user's keys are one view on every Windows.
static REGSAM View(RegRoot root) { return root == RegRoot::LocalMachine && NativeViewChosen ? KEY_WOW64_64KEY : 0; }

// The registry calls return their code instead of setting the last error.
PlatError PlatRegQuery(RegRoot root, const char* key, const char* value, char* buffer, uint32_t size) {
    HKEY h;
    // View adds KEY_WOW64_64KEY only for LocalMachine in the 64-bit install mode; without it a
    // 32-bit process would open the WOW6432Node copy.
    LONG r = RegOpenKeyExW(RootKey(root), Wide(key), 0, KEY_READ | View(root), &h);
    if (r != ERROR_SUCCESS) return r;
    DWORD type = 0, n = 0;
    Wide name(value);
    // The first call passes no buffer, so it only learns the value's type and its size in bytes,
    // n.
    r = RegQueryValueExW(h, name, nullptr, &type, nullptr, &n);
    // The three text types are converted from UTF-16, and REG_MULTI_SZ keeps its inner zeros, so
    // only its trailing zeros are dropped below.
    bool text = type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
    // A text must fit as UTF-8; other types come as their raw bytes, as before.
    DWORD room = text ? size * sizeof(wchar_t) : size;
    // room is only a first bound: size 10 lets through up to 20 bytes, which is 10 wide units, and
    // the conversion at the end still fails if their UTF-8 is longer.
    if (r == ERROR_SUCCESS && n > room) r = ERROR_MORE_DATA;
    // Non-text data is read straight into the caller's buffer, after its byte count has been
    // checked against size.
    if (r == ERROR_SUCCESS && !text) r = RegQueryValueExW(h, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &n);
    if (r == ERROR_SUCCESS && text) {
        // One zeroed wide unit more than room, so the text ends in a zero even when the stored
        // value has none.
        wchar_t* wide = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, room + sizeof(wchar_t)));
        if (!wide) r = ERROR_NOT_ENOUGH_MEMORY;
        // n still holds the first call's size as the buffer length, so a value that grew in the
        // meantime returns ERROR_MORE_DATA.
        if (wide && (r = RegQueryValueExW(h, name, nullptr, nullptr, reinterpret_cast<BYTE*>(wide), &n)) == 0) {
            // Stored strings usually end in one zero, and REG_MULTI_SZ in two; trailing zeros are
            // stripped so that none reach the UTF-8.
            int length = static_cast<int>(n / sizeof(wchar_t));
            while (length && wide[length - 1] == L'\0') --length;
            // A zero from WideToUtf8 counts as no room only when there was text to convert.
            if (WideToUtf8(wide, length, buffer, size) == 0 && length) r = ERROR_MORE_DATA;
        }
        if (wide) HeapFree(GetProcessHeap(), 0, wide);
    }
    // The key is closed on every path after a successful open, whatever r holds.
    RegCloseKey(h);
    return r;
}

PlatError PlatRegSetString(RegRoot root, const char* key, const char* value, const char* data) {
    HKEY h;
    // RegCreateKeyExW opens the key if it exists and otherwise creates it, along with any missing
    // parent keys.
    LONG r = RegCreateKeyExW(RootKey(root), Wide(key), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS | View(root), nullptr, &h,
                             nullptr);
    if (r != ERROR_SUCCESS) return r;
    Wide wide(data);
    r = RegSetValueExW(h, Wide(value), 0, REG_SZ, reinterpret_cast<const BYTE*>(static_cast<const wchar_t*>(wide)),
                       static_cast<DWORD>((wcslen(wide) + 1) * sizeof(wchar_t)));
    RegCloseKey(h);
    return r;
}

PlatError PlatRegSetDword(RegRoot root, const char* key, const char* value, uint32_t data) {
    HKEY h;
    LONG r = RegCreateKeyExW(RootKey(root), Wide(key), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS | View(root), nullptr, &h,
                             nullptr);
    if (r != ERROR_SUCCESS) return r;
    DWORD number = data;
    r = RegSetValueExW(h, Wide(value), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    RegCloseKey(h);
    return r;
}

PlatError PlatRegSubKey(RegRoot root, const char* key, uint32_t index, char* name) {
    HKEY h;
    LONG r = RegOpenKeyExW(RootKey(root), Wide(key), 0, KEY_READ | View(root), &h);
    // A missing parent key reads as an empty list, so a caller looping on index stops as if it had
    // reached the end.
    if (r != ERROR_SUCCESS) return r == ERROR_FILE_NOT_FOUND ? ERROR_NO_MORE_ITEMS : r;
    wchar_t wide[256];
    // 256 units hold the registry's longest key name of 255 characters plus the zero.
    DWORD n = 256;
    // The key is opened anew for each call, and index 0, 1, 2 ... walks the subkeys until
    // ERROR_NO_MORE_ITEMS.
    r = RegEnumKeyExW(h, index, wide, &n, nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(h);
    // name is taken to hold kPlatPathBytes bytes, and a name whose UTF-8 does not fit gives
    // ERROR_MORE_DATA.
    if (r == ERROR_SUCCESS && !WideToUtf8(wide, static_cast<int>(n), name, kPlatPathBytes)) r = ERROR_MORE_DATA;
    return r;
}

PlatError PlatRegDeleteValue(RegRoot root, const char* key, const char* value) {
    HKEY h;
    // Only KEY_SET_VALUE is asked for, the one right that deleting a value needs.
    LONG r = RegOpenKeyExW(RootKey(root), Wide(key), 0, KEY_SET_VALUE | View(root), &h);
    if (r != ERROR_SUCCESS) return r;
    r = RegDeleteValueW(h, Wide(value));
    RegCloseKey(h);
    return r;
}

bool PlatRegKeyExists(RegRoot root, const char* key) {
    HKEY h;
    // Any failure to open, including denied access, counts as absent.
    if (RegOpenKeyExW(RootKey(root), Wide(key), 0, KEY_READ | View(root), &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
}

PlatError PlatRegFlush(RegRoot root, const char* key) {
    HKEY h;
    LONG r = RegOpenKeyExW(RootKey(root), Wide(key), 0, KEY_READ | View(root), &h);
    if (r != ERROR_SUCCESS) return r;
    // RegFlushKey returns once the key's changes have been written to disk.
    r = RegFlushKey(h);
    RegCloseKey(h);
    return r;
}
