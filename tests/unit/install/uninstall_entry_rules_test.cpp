/*
 * Tests for UninstallEntryValuesFor and its text helpers, which turn install facts into the
 * uninstall key and an ordered list of named values without touching the registry. Listed flattens
 * the result so that each test can compare every value, order included, as one string.
 */
#include "install/uninstall_entry_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

FileEntry File(const char* base, const char* ext, char letter, const char* folder) {
    FileEntry e;
    e.SourceBase = base;
    e.SourceExt = ext;
    e.DestLetter = letter;
    e.DestFolder = folder;
    return e;
}

// name=value, or name=#number for a DWORD, one a line.
std::string Listed(const UninstallEntryValues& entry) {
    std::string out;
    for (int k = 0; k < entry.count; ++k) {
        const EntryValue& v = entry.values[k];
        out += std::string(v.name) + "=" + (v.isDword ? "#" + std::to_string(v.number) : std::string(v.text.view()));
        out += "\n";
    }
    return out;
}

// The first file is a wildcard, so DisplayIcon comes from the first named file, Bin\Demo.EXE under
// its folder. With u set, the key and DisplayName use u and UninstallString is the bare path. 5000
// bytes round up to 5 KB, and the version values follow QuietUninstallString only when given.
TEST(UninstallEntry, AllValuesInTheirOrderWithTheVersionSection) {
    FileEntry files[] = {File("*", ".txt", 'a', "C:\\Apps\\Demo"), File("Bin\\Demo", ".EXE", 'a', "C:\\Apps\\Demo"),
                         File("Vazararo", ".exe", 'o', "C:\\Common\\Demo")};
    UninstallEntryFacts f;
    f.n = "My Demo";
    f.u = "Demo Entry";
    f.o = "C:\\Common\\Demo";
    f.a = "C:\\Apps\\Demo";
    f.lastIconPath = "Demo Group";
    f.files = files;
    f.fileCount = 3;
    f.version.DisplayVersion = "2.1.0";
    f.version.Publisher = "Morvel Audio";
    f.version.AboutUrl = "https://example.invalid/demo";
    f.bytesWritten = 5000;
    UninstallEntryValues entry = UninstallEntryValuesFor(f);
    EXPECT_EQ(std::string(entry.key.view()), "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo Entry");
    EXPECT_EQ(Listed(entry),
              "DisplayName=Demo Entry\n"
              "UninstallString=C:\\Common\\Demo\\Vazararo.exe\n"
              "LastInstallPath=C:\\Apps\n"
              "LastIconPath=Demo Group\n"
              "InstallLocation=C:\\Apps\\Demo\n"
              "DisplayIcon=C:\\Apps\\Demo\\Bin\\Demo.EXE\n"
              "EstimatedSize=#5\n"
              "NoModify=#1\n"
              "NoRepair=#1\n"
              "QuietUninstallString=\"C:\\Common\\Demo\\Vazararo.exe\" /S \"My Demo\"\n"
              "DisplayVersion=2.1.0\n"
              "Publisher=Morvel Audio\n"
              "URLInfoAbout=https://example.invalid/demo\n");
}

// Without u, UninstallString quotes the path and adds the quoted n. No entry here yields a
// program, so the uninstaller is the icon, and there is no version section.
TEST(UninstallEntry, WithoutVersionOrProgramTheUninstallerIsTheIcon) {
    FileEntry files[] = {File("*", ".exe", 'a', "C:\\App"), File("Tool", ".exe", 'e', "C:\\App"),
                         File("Tool", ".dll", 'a', "C:\\App")};
    UninstallEntryFacts f;
    f.n = "Plain";
    f.o = "C:\\Windows";
    f.a = "C:\\App";
    f.files = files;
    f.fileCount = 3;
    EXPECT_EQ(Listed(UninstallEntryValuesFor(f)),
              "DisplayName=Plain\n"
              "UninstallString=\"C:\\Windows\\Vazararo.exe\" \"Plain\"\n"
              "LastInstallPath=C:\n"
              "LastIconPath=\n"
              "InstallLocation=C:\\App\n"
              "DisplayIcon=C:\\Windows\\Vazararo.exe\n"
              "EstimatedSize=#0\n"
              "NoModify=#1\n"
              "NoRepair=#1\n"
              "QuietUninstallString=\"C:\\Windows\\Vazararo.exe\" /S \"Plain\"\n");
}

// Whole kilobytes, rounded up: 1025 bytes is 2. 2^40 bytes is exactly 2^30, and the largest input
// is capped at 0xFFFFFFFF.
TEST(UninstallEntry, SizeIsRoundedUpToWholeKilobytes) {
    const struct {
        uint64_t bytes;
        uint32_t kilobytes;
    } cases[] = {{0, 0}, {1, 1}, {1024, 1}, {1025, 2}, {uint64_t(1) << 40, 1u << 30}, {~uint64_t(0), 0xFFFFFFFFu}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(SizeInKilobytes(c.bytes), c.kilobytes);
    }
}

TEST(UninstallText, CommandShapes) {
    // With no entry name, the path and n are each quoted; with one, the path stands alone. A
    // trailing backslash on the folder is not doubled, and an empty folder leaves just the file
    // name.
    EXPECT_EQ(UninstallCommand("C:\\Windows", "My App", "").view(), "\"C:\\Windows\\Vazararo.exe\" \"My App\"");
    EXPECT_EQ(UninstallCommand("C:\\Windows\\", "My App", "MyApp").view(), "C:\\Windows\\Vazararo.exe");
    EXPECT_EQ(UninstallCommand("", "My App", "").view(), "\"Vazararo.exe\" \"My App\"");
    EXPECT_EQ(UninstallCommand("", "My App", "MyApp").view(), "Vazararo.exe");
}

// The last folder and any trailing backslashes are dropped. A drive root stays the drive, a name
// with no backslash stays as it is, and a rooted path with no drive gives empty text.
TEST(UninstallText, LastInstallPathIsTheParentFolder) {
    struct Case {
        const char* destination;
        const char* expected;
    } cases[] = {
        {"C:\\Program Files\\App", "C:\\Program Files"},
        {"C:\\Program Files\\App\\", "C:\\Program Files"},
        {"C:\\App", "C:"},
        {"C:\\", "C:"},
        {"D:", "D:"},
        {"\\App", ""},
        {"C:\\Dir\\\\", "C:"},
        {"", ""},
        {"App", "App"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        EXPECT_EQ(LastInstallPath(c.destination).view(), c.expected);
    }
}

}  // namespace
