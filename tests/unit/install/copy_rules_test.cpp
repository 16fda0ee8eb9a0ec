/*
 * Tests the pure path and name rules behind the copy step, with no file system involved.
 * DeriveCopyPaths splits an entry into the folder and patterns the copy works from. IsSkippedItem
 * and IsExcluded decide which found items are left out. BackupNameIn and TempCopyName build the
 * side names that a backup and a copy write to. Most tests are table driven, and SCOPED_TRACE
 * labels each row so a failure names its case.
 */
#include "install/copy_rules.h"

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

// Builds a FileEntry from the five fields the rules read. Later tests use letter 'e' for exclusion
// entries and 'a' for ordinary ones.
FileEntry Entry(char flag, const char* base, const char* ext, char letter, const char* dest) {
    FileEntry e;
    e.CopyFlag = flag;
    e.SourceBase = base;
    e.SourceExt = ext;
    e.DestLetter = letter;
    e.DestFolder = dest;
    return e;
}

TEST(CopyRules, DerivesFoldersAndPatternsOfAnEntry) {
    struct Case {
        const char* base;
        const char* ext;
        const char* dest;
        const char* sub;
        const char* name;
        const char* destFolder;
        const char* search;
        const char* destTest;
    } cases[] = {
        {"Data\\*", ".dll", "C:\\App", "Data\\", "*", "C:\\App\\Data\\", "S:\\Pkg\\Data\\*.dll", "C:\\App\\Data\\*.dll"},
        {"*", ".*", "C:\\App\\", "", "*", "C:\\App\\", "S:\\Pkg\\*.*", "C:\\App\\*.*"},
        {"Readme", ".txt", "C:\\App", "", "Readme", "C:\\App\\", "S:\\Pkg\\Readme.txt", "C:\\App\\Readme.txt"},
        {"LICENSE", "", "D:\\", "", "LICENSE", "D:\\", "S:\\Pkg\\LICENSE", "D:\\LICENSE"},
        {"*", ".dll", "", "", "*", "", "S:\\Pkg\\*.dll", "*.dll"},
    };
    // Trace of the first row: base "Data\\*" splits after its last backslash into sub "Data\\" and
    // name "*". Dest "C:\\App" gains a backslash and then the sub. The search pattern is the
    // package, then the base, then the extension. In the last row the dest is empty and stays
    // empty, so the test name is only "*.dll".
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + c.ext + "=" + c.dest);
        CopyPaths p = DeriveCopyPaths(Entry(' ', c.base, c.ext, 'a', c.dest), "S:\\Pkg\\");
        EXPECT_EQ(p.SubFolder.view(), c.sub);
        EXPECT_EQ(p.NamePattern.view(), c.name);
        EXPECT_EQ(p.DestFolder.view(), c.destFolder);
        EXPECT_EQ(p.SearchPattern.view(), c.search);
        EXPECT_EQ(p.DestTestName.view(), c.destTest);
    }
}

TEST(CopyRules, SkipsDotNamesDirectoriesAndTheInstallersOwnFiles) {
    struct Case {
        const char* name;
        uint32_t attributes;
        bool skipped;
    } cases[] = {
        {"setup.EXE", kAttrArchive, true}, {"Install.ISU", 0, true},   {"SETUP.isu", 0, true},
        {"install.exe", 0, true},          {".profile", 0, true},      {"..", kAttrDirectory, true},
        {"Data", kAttrDirectory, true},    {"Setup.exe.bak", 0, false}, {"MySetup.exe", 0, false},
        {"App.exe", kAttrReadOnly, false},
    };
    // Names are compared without case and as whole names: "Setup.exe.bak" and "MySetup.exe" are
    // copied. Any directory and any name that starts with a dot is skipped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSkippedItem(c.name, c.attributes), c.skipped);
    }
}

TEST(CopyRules, ExclusionEntriesMatchByRuleAndSourceSubFolder) {
    struct Case {
        const char* exclusion;  // base and ext separated by '|'
        const char* subFolder;
        const char* found;
        bool excluded;
    } cases[] = {
        {"*|.bak", "", "Old.bak", true},           {"*|.bak", "", "Old.BAK", true},
        {"*|.bak", "", "Old.txt", false},          {"*|.bak", "Data\\", "Old.bak", false},
        {"Readme|.*", "", "Readme.txt", true},     {"Readme|.*", "", "README.doc", true},
        {"Readme|.*", "", "Readme2.txt", false},   {"*|.*", "", "anything.dat", true},
        {"*|.*", "", "NoExtension", true},         {"Data\\Old|.txt", "Data\\", "Old.txt", true},
        {"Data\\Old|.txt", "data\\", "OLD.TXT", true}, {"Data\\Old|.txt", "Data\\", "New.txt", false},
        {"Data\\Old|.txt", "", "Old.txt", false},  {"Data\\*|.bak", "Data\\", "Old.bak", false},
        {"Data\\Old|.*", "Data\\", "Old.ini", true}, {"*|", "", "NoExtension", true},
        {"*|", "", "Has.ext", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.exclusion) + " in '" + c.subFolder + "' against " + c.found);
        std::string pattern = c.exclusion;
        size_t bar = pattern.find('|');
        // The first entry is an ordinary catch-all, so a match must come from the exclusion entry
        // further down the table. ".*" also matches a name with no extension, while an empty
        // extension matches only such names. The sub-folder is compared without case. A "Data\\*"
        // base does not exclude "Old.bak" found in "Data\\".
        FileEntry table[2] = {Entry(' ', "*", ".*", 'a', "C:\\App"),
                              Entry(' ', pattern.substr(0, bar).c_str(), pattern.substr(bar + 1).c_str(), 'e', "C:\\App")};
        EXPECT_EQ(IsExcluded(table, 2, c.subFolder, c.found), c.excluded);
    }
}

// The same patterns as above, but without the 'e' letter, exclude nothing.
TEST(CopyRules, OnlyExclusionEntriesExclude) {
    FileEntry table[] = {Entry(' ', "*", ".bak", 'a', "C:\\App"), Entry(' ', "Old", ".txt", 'a', "C:\\App")};
    EXPECT_FALSE(IsExcluded(table, 2, "", "x.bak"));
    EXPECT_FALSE(IsExcluded(table, 2, "", "Old.txt"));
}

TEST(CopyRules, BackupNamesCountFromZeroInDecimal) {
    // 12 gives "_backup_12": the number is plain decimal with no padding. An empty extension adds
    // nothing after the number, and the sub-folder of the base comes from DestFolder.
    CopyPaths p = DeriveCopyPaths(Entry('^', "Options", ".ini", 'a', "C:\\App"), "S:\\");
    EXPECT_EQ(BackupNameIn(p.DestFolder, p.NamePattern, ".ini", 0).view(), "C:\\App\\Options_backup_0.ini");
    EXPECT_EQ(BackupNameIn(p.DestFolder, p.NamePattern, ".ini", 9).view(), "C:\\App\\Options_backup_9.ini");
    EXPECT_EQ(BackupNameIn(p.DestFolder, p.NamePattern, ".ini", 12).view(), "C:\\App\\Options_backup_12.ini");
    CopyPaths noExt = DeriveCopyPaths(Entry('^', "Data\\LICENSE", "", 'a', "C:\\App"), "S:\\");
    EXPECT_EQ(BackupNameIn(noExt.DestFolder, noExt.NamePattern, "", 1).view(), "C:\\App\\Data\\LICENSE_backup_1");
}

// In the destination's own folder: the move over the destination is a rename,
// which works only within one volume.
TEST(CopyRules, TemporaryNamesLieInTheDestinationsFolder) {
    struct Case {
        const char* destination;
        int32_t n;
        const char* temp;
    } cases[] = {
        {"C:\\App\\App.exe", 0, "C:\\App\\~setup0.tmp"},
        {"C:\\App\\Data\\one.dat", 12, "C:\\App\\Data\\~setup12.tmp"},
        {"D:\\Readme", 1, "D:\\~setup1.tmp"},
    };
    // Only the destination's folder is kept. Its name is replaced by "~setup", n and ".tmp".
    for (const Case& c : cases) EXPECT_EQ(TempCopyName(c.destination, c.n).view(), c.temp) << c.destination;
}

}  // namespace
