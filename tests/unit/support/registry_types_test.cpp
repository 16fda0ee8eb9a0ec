// What only the real registry and shell can answer: value types and special folders.
#include <windows.h>

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/paths.h"
#include "support/registry.h"

namespace {
const char* const kKey = "Software\\SupportTypesTest";

// SetRaw writes bytes of any type straight through the Windows API under HKEY_CURRENT_USER,
// creating the key if needed. This lets the tests store types other than strings.
void SetRaw(const char* name, DWORD type, const void* data, DWORD size) {
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                             nullptr));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size));
    RegCloseKey(key);
}

// TypeOf returns the stored type, or 0 when the key cannot be opened. Null data and size pointers
// ask only for the type.
DWORD TypeOf(const char* name) {
    DWORD type = 0;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
    RegQueryValueExA(key, name, nullptr, &type, nullptr, nullptr);
    RegCloseKey(key);
    return type;
}
}  // namespace

TEST(RegistryTypes, ValuesComeBackAsTheirBytesUpToTheFirstNul) {
    const char expand[] = "%ProgramFiles%\\App";
    // sizeof counts the terminating NUL, so the value is stored NUL-ended, and it reads back with
    // %ProgramFiles% unexpanded.
    SetRaw("Expand", REG_EXPAND_SZ, expand, sizeof(expand));
    EXPECT_EQ("%ProgramFiles%\\App", RegReadString(RegRoot::CurrentUser, kKey, "Expand"));

    // 65 stored as a little-endian DWORD is the bytes 41 00 00 00, so the read stops at the first
    // NUL and gives "A".
    DWORD number = 65;
    SetRaw("Number", REG_DWORD, &number, sizeof(number));
    EXPECT_EQ("A", RegReadString(RegRoot::CurrentUser, kKey, "Number"));

    // 999 bytes without any NUL must still end inside the buffer.
    char binary[999];
    memset(binary, 'b', sizeof(binary));
    SetRaw("Binary", REG_BINARY, binary, sizeof(binary));
    EXPECT_EQ(Text(999, 'b'), RegReadString(RegRoot::CurrentUser, kKey, "Binary"));
}

TEST(RegistryTypes, DataWithoutANulEndsWhereTheDataEnds) {
    // 0x44434241 in little-endian order is the bytes 41 42 43 44, "ABCD" with no NUL, so the read
    // must end where the four bytes end.
    DWORD letters = 0x44434241;
    SetRaw("Letters", REG_DWORD, &letters, sizeof(letters));
    // Two bytes with no NUL: the result must be exactly "xy".
    SetRaw("Short", REG_BINARY, "xy", 2);
    char binary[999];
    memset(binary, 'b', sizeof(binary));
    SetRaw("Long", REG_BINARY, binary, sizeof(binary));
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {{"Letters", "ABCD"}, {"Short", "xy"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Right after a long value, whose bytes may still lie where the next
        // read puts its own.
        ASSERT_EQ(999u, RegReadString(RegRoot::CurrentUser, kKey, "Long").size());
        EXPECT_EQ(c.expected, RegReadString(RegRoot::CurrentUser, kKey, c.name));
    }
}

// Writing an empty string over a DWORD must change the value's type to REG_SZ, and the value then
// reads back empty.
TEST(RegistryTypes, WriteReplacesAnotherTypeWithAString) {
    DWORD number = 7;
    SetRaw("Replace", REG_DWORD, &number, sizeof(number));
    ASSERT_EQ(0u, RegWriteString(RegRoot::CurrentUser, kKey, "Replace", ""));
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), TypeOf("Replace"));
    EXPECT_EQ(Text(), RegReadString(RegRoot::CurrentUser, kKey, "Replace"));
}

TEST(SpecialFolders, PathsHaveNoTrailingBackslash) {
    // Each of these folders must have a path with a colon at index 1 and no trailing backslash.
    for (int csidl : {kCsidlDesktop, kCsidlPrograms, kCsidlStartup, kCsidlStartMenu}) {
        Text path = SpecialFolderPath(csidl);
        ASSERT_FALSE(path.empty()) << csidl;
        EXPECT_NE('\\', path.back()) << path.c_str();
        EXPECT_EQ(':', path[1]) << path.c_str();
    }
    const int kCsidlDrives = 17;  // "My Computer": a folder with no file-system path
    // A folder without a path gives empty text, and WithTrailingBackslash leaves empty text empty.
    EXPECT_EQ(Text(), SpecialFolderPath(kCsidlDrives));
    EXPECT_EQ(Text(), WithTrailingBackslash(SpecialFolderPath(kCsidlDrives)));
}
