// The copy step's decisions on real files, natively: patterns, skipped names,
// exclusions, "#" and "^", backup numbering, the byte total, and what a copy
// that fails leaves behind. What only Windows answers is tested under Wine.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "install/copy_files.h"
#include "install/install_run.h"
#include "install/progress.h"
#include "install/run_failures.h"
#include "copy_step_state.h"
#include "progress_stand_in.h"
#include "script/setup_script.h"
#include "script/setup_variables.h"
#include "state/setup_state.h"
#include "uninstall_data/install_record.h"
#include "scratch_folder.h"
#include "tests/unit/script/script_fixture.h"

namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

// The helpers' WriteFileText, with the folders on the way made first.
void WriteFile(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    WriteFileText(path, content);
}

// The "[Files]" table from script text, as the install run's pass builds it.
void InterpretFiles(const std::string& script) { InterpretBytes(ScriptPass::InstallPass, script); }

std::string Body() { return std::string(Reported.page.view()); }

// A package folder as the installer is started in, and an empty destination;
// fixture paths are POSIX, the engine's are joined with "\" as on Windows.
class CopyStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/copy_step_XXXXXX";
        ASSERT_TRUE(mkdtemp(name));
        root = name;
        pkg = root + "/pkg";
        dest = root + "/dest";
        fs::create_directories(pkg);
        fs::create_directories(dest);
        Reset();
    }
    void TearDown() override {
        ReportProgress(kProgressEnd);
        fs::remove_all(root);
    }
    void Reset() {
        StartCopyStepState(dest, pkg);
    }
    void Package(const Names& files) {
        for (const std::string& f : files) WriteFile(pkg + "/" + f, "package " + f);
    }
    // A fresh destination folder below the test's root.
    std::string Fresh(const std::string& name) {
        std::string path = root + "/" + name;
        fs::remove_all(path);
        fs::create_directories(path);
        return path;
    }
    std::string root, pkg, dest;
};

TEST_F(CopyStepTest, StarStarCopiesTopLevelFilesButNotTheInstallersOwnOrDotFiles) {
    Package({"App.exe", "Readme.txt", "NoExt", "setup.EXE", "Install.ISU", "SETUP.isu", "install.exe", ".profile",
             "Sub/Inner.txt"});
    InterpretFiles("[Files]\r\n*.*=~a\r\n");
    CopyProgramFiles();
    EXPECT_EQ(FilesIn(dest), (Names{"App.exe", "Readme.txt", "NoExt"}));
    EXPECT_FALSE(fs::exists(dest + "/Sub"));
    EXPECT_EQ(ReadFileText(dest + "/App.exe"), "package App.exe");
    EXPECT_FALSE(InstallFailed()) << Body();
}

TEST_F(CopyStepTest, PatternsSelectTheirFilesAndSubFolders) {
    struct Case {
        const char* key;
        Names top;
        Names data;
    } cases[] = {
        {"*.dll", {"a.dll", "B.DLL"}, {}},       {"Data\\*.dll", {}, {"c.dll"}},
        {"Readme.txt", {"Readme.txt"}, {}},      {"!Readme.txt", {"Readme.txt"}, {}},
        {"Data\\*.*", {}, {"c.dll", "Old.txt"}},
    };
    Package({"a.dll", "B.DLL", "Readme.txt", "App.exe", "Data/c.dll", "Data/Old.txt"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::string to = Fresh("patterns");
        Reset();
        SetupVariables.a = Text(to);
        InterpretFiles(std::string("[Files]\r\n") + c.key + "=~a\r\n");
        CopyProgramFiles();
        EXPECT_EQ(FilesIn(to), c.top);
        EXPECT_EQ(FilesIn(to + "/Data"), c.data);
        EXPECT_FALSE(InstallFailed()) << Body();
    }
}

// The record holds each file's time in UTC: the uninstaller compares it with
// the file's UTC time, and the zone may change between the install and the
// removal. Here the zone is half an hour off, as local-time mistakes show in
// no whole-hour zone of the suite's own.
TEST_F(CopyStepTest, TheRecordHoldsEachFilesSizeAndItsTimeInUtc) {
    struct Zone {
        const char* was = getenv("TZ");
        std::string saved = was ? was : "";
        Zone() {
            setenv("TZ", "IST-5:30", 1);
            tzset();
        }
        ~Zone() {
            if (was)
                setenv("TZ", saved.c_str(), 1);
            else
                unsetenv("TZ");
            tzset();
        }
    } zone;
    Package({"App.exe"});
    // 2024-05-01 12:30:04 UTC
    const timespec written[2] = {{1714566604, 0}, {1714566604, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (pkg + "/App.exe").c_str(), written, 0), 0);
    InterpretFiles("[Files]\r\nApp.exe=~a\r\n");
    InstallRecord record;
    CopyProgramFiles(&record);
    EXPECT_FALSE(InstallFailed()) << Body();
    int files = 0;
    for (const RecordItem& item : record.items) {
        if (item.kind != RecordKind::File) continue;
        ++files;
        EXPECT_EQ(item.size, std::string("package App.exe").size());
        EXPECT_EQ(FatTimeText(item.time), "2024-05-01 12:30:04") << FatTimeText(item.time).c_str();
    }
    EXPECT_EQ(files, 1);
}

TEST_F(CopyStepTest, FoldersOfEveryEntryExistBeforeTheFirstCopy) {
    Package({"Data/c.dll"});
    InterpretFiles("[Files]\r\nData\\*.dll=~a\r\nLogs\\*.log=~e\\Deep\\Er\r\nMissing\\*.*=~a\r\n");
    CopyProgramFiles();
    EXPECT_TRUE(fs::is_directory(dest + "/Data"));
    EXPECT_TRUE(fs::is_directory(dest + "/Deep/Er/Logs"));
    EXPECT_TRUE(fs::is_directory(dest + "/Missing"));
    EXPECT_EQ(FilesIn(dest + "/Data"), Names{"c.dll"});
    EXPECT_EQ(FilesIn(dest + "/Deep/Er/Logs"), Names{});
}

TEST_F(CopyStepTest, HashCopiesOnlyWhenAbsentAndNoFlagReplaces) {
    Package({"Options.ini", "App.exe"});
    WriteFile(dest + "/Options.ini", "user settings");
    WriteFile(dest + "/App.exe", "old program");
    InterpretFiles("[Files]\r\n#Options.ini=~a\r\nApp.exe=~a\r\n");
    CopyProgramFiles();
    EXPECT_EQ(ReadFileText(dest + "/Options.ini"), "user settings");
    EXPECT_EQ(ReadFileText(dest + "/App.exe"), "package App.exe");
    EXPECT_EQ(FilesIn(dest), (Names{"Options.ini", "App.exe"}));

    fs::remove(dest + "/Options.ini");
    CopyProgramFiles();
    EXPECT_EQ(ReadFileText(dest + "/Options.ini"), "package Options.ini");
}

TEST_F(CopyStepTest, NamedCaretBacksUpAnExistingFileUnderTheFirstFreeNumber) {
    Package({"Options.ini"});
    WriteFile(dest + "/Options.ini", "user settings");
    WriteFile(dest + "/Options_backup_0.ini", "older backup");
    InterpretFiles("[Files]\r\n^Options.ini=~a\r\n");
    CopyProgramFiles();
    EXPECT_EQ(ReadFileText(dest + "/Options.ini"), "user settings");
    EXPECT_EQ(ReadFileText(dest + "/Options_backup_0.ini"), "older backup");
    EXPECT_EQ(ReadFileText(dest + "/Options_backup_1.ini"), "user settings");
    EXPECT_EQ(FilesIn(dest).size(), 3u);
    EXPECT_EQ(Reported.ticks, 1);

    std::string fresh = Fresh("caret_fresh");
    SetupScript.FileTable[0].DestFolder = Text(fresh);
    CopyProgramFiles();
    EXPECT_EQ(FilesIn(fresh), Names{"Options.ini"});
    EXPECT_EQ(ReadFileText(fresh + "/Options.ini"), "package Options.ini");
    EXPECT_FALSE(InstallFailed()) << Body();
}

// A "^" entry with a wildcard keeps each existing file under its own backup
// name and copies each absent one; the pattern itself is never tested.
TEST_F(CopyStepTest, WildcardCaretDecidesFileByFile) {
    struct Case {
        const char* key;
        const char* folder;  // "" or "Data/"
        Names copied;        // package files that arrive
    } cases[] = {
        {"^*.*", "", {"b.ini", "c.txt", "NoExt"}},
        {"^*.ini", "", {"b.ini"}},
        {"^Data\\*.*", "Data/", {"b.ini", "c.txt", "NoExt"}},
        {"^Data\\*.ini", "Data/", {"b.ini"}},
    };
    Package({"a.ini", "b.ini", "c.txt", "NoExt", "Data/a.ini", "Data/b.ini", "Data/c.txt", "Data/NoExt"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::string to = Fresh("caret_each");
        std::string at = to + "/" + c.folder;
        WriteFile(at + "a.ini", "user a");
        WriteFile(at + "a_backup_0.ini", "older backup");
        fs::create_directories(at + "Sub");  // a directory among the matches, as "." is
        Reset();
        SetupVariables.a = Text(to);
        InterpretFiles(std::string("[Files]\r\n") + c.key + "=~a\r\n");
        CopyProgramFiles();
        EXPECT_EQ(ReadFileText(at + "a.ini"), "user a");
        EXPECT_EQ(ReadFileText(at + "a_backup_0.ini"), "older backup");
        EXPECT_EQ(ReadFileText(at + "a_backup_1.ini"), "user a");
        Names expected{"a.ini", "a_backup_0.ini", "a_backup_1.ini"};
        for (const std::string& f : c.copied) {
            EXPECT_EQ(ReadFileText(at + f), "package " + std::string(c.folder) + f);
            expected.insert(f);
        }
        EXPECT_EQ(FilesIn(at), expected);
        EXPECT_FALSE(InstallFailed()) << Body();
    }
}

TEST_F(CopyStepTest, WildcardCaretBacksUpAFileWithoutExtensionAndSkipsExclusions) {
    Package({"NoExt", "a.bak"});
    WriteFile(dest + "/NoExt", "user");
    WriteFile(dest + "/a.bak", "user bak");
    InterpretFiles("[Files]\r\n^*.*=~a\r\n*.bak=~e\r\n");
    CopyProgramFiles();
    EXPECT_EQ(FilesIn(dest), (Names{"NoExt", "NoExt_backup_0", "a.bak"}));
    EXPECT_EQ(ReadFileText(dest + "/NoExt_backup_0"), "user");
    EXPECT_EQ(ReadFileText(dest + "/a.bak"), "user bak");
}

TEST_F(CopyStepTest, ExclusionEntriesLeaveFilesOut) {
    struct Case {
        const char* exclusion;
        Names top;
        Names data;
    } cases[] = {
        {"*.bak", {"App.exe", "Readme.txt", "Readme.doc"}, {"Old.txt", "New.txt", "x.bak"}},
        {"Readme.*", {"App.exe", "old.bak"}, {"Old.txt", "New.txt", "x.bak"}},
        {"*.*", {}, {"Old.txt", "New.txt", "x.bak"}},
        {"Data\\Old.txt", {"App.exe", "Readme.txt", "Readme.doc", "old.bak"}, {"New.txt", "x.bak"}},
        {"Data\\*.bak", {"App.exe", "Readme.txt", "Readme.doc", "old.bak"}, {"Old.txt", "New.txt", "x.bak"}},
    };
    Package({"App.exe", "Readme.txt", "Readme.doc", "old.bak", "Data/Old.txt", "Data/New.txt", "Data/x.bak"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exclusion);
        std::string to = Fresh("exclusion");
        Reset();
        SetupVariables.a = Text(to);
        InterpretFiles(std::string("[Files]\r\n*.*=~a\r\n") + c.exclusion + "=~e\r\nData\\*.*=~a\r\n");
        CopyProgramFiles();
        EXPECT_EQ(FilesIn(to), c.top);
        EXPECT_EQ(FilesIn(to + "/Data"), c.data);
    }
}

TEST_F(CopyStepTest, EveryFoundItemGivesOneTick) {
    Package({"a.txt", "b.txt", "Setup.exe", "Sub/c.txt"});
    // "#a.txt" finds the file the first entry copied: no tick of its own.
    InterpretFiles("[Files]\r\n*.*=~a\r\n#a.txt=~a\r\n");
    CopyProgramFiles();
    // a.txt, b.txt, Setup.exe, Sub, "." and "..": skipped items tick too.
    EXPECT_EQ(Reported.ticks, 6);
}

// The bar's total comes from the same rules as the copy: what is copied and
// what is backed up, never what is kept, excluded, skipped or absent.
TEST_F(CopyStepTest, TotalCountsWhatTheCopyWillCopy) {
    WriteFile(pkg + "/App.exe", std::string(1000, 'x'));
    WriteFile(pkg + "/Setup.exe", std::string(5000, 'x'));
    WriteFile(pkg + "/old.bak", std::string(7000, 'x'));
    WriteFile(pkg + "/Options.ini", std::string(300, 'x'));
    WriteFile(pkg + "/Keep.ini", std::string(200, 'x'));
    WriteFile(pkg + "/Data/d.ini", std::string(40, 'x'));
    WriteFile(dest + "/Options.ini", std::string(20, 'u'));  // kept by "#"
    WriteFile(dest + "/Keep.ini", std::string(60, 'u'));     // backed up by "^"
    WriteFile(dest + "/Data/d.ini", std::string(9, 'u'));    // backed up, file by file
    InterpretFiles("[Files]\r\n*.exe=~a\r\n*.bak=~e\r\n*.bak=~a\r\n#Options.ini=~a\r\n^Keep.ini=~a\r\n^Data\\*.ini=~a\r\nAbsent.txt=~a\r\n");
    uint64_t expected = 1000 + 60 + 9;
    EXPECT_EQ(BytesToCopy(), expected);
    CopyProgramFiles();
    EXPECT_EQ(Reported.total, expected);
    EXPECT_EQ(Reported.copied, expected);
    EXPECT_TRUE(Reported.copiedNow);
    EXPECT_EQ(FilesIn(dest), (Names{"App.exe", "Options.ini", "Keep.ini", "Keep_backup_0.ini"}));
}

TEST_F(CopyStepTest, FailuresBecomeErrorLinesNamingFileAndReason) {
    Package({"a.txt"});
    WriteFile(dest + "/NotAFolder", "a file where a folder should be");
    InterpretFiles("[Files]\r\nMissing.dll=~a\r\n*.none=~a\r\na.txt=~a\\NotAFolder\r\n");
    CopyProgramFiles();
    EXPECT_EQ(Body(), "\rERROR: Cannot create the folder " + dest + "\\NotAFolder: Error 183" +
                          "\rERROR: Cannot copy " + pkg + "\\Missing.dll: Error 2\rERROR: Cannot copy " + pkg +
                          "\\a.txt to " + dest + "\\NotAFolder\\a.txt: Error 3");
    EXPECT_EQ(ReadFileText(dest + "/NotAFolder"), "a file where a folder should be");
    EXPECT_TRUE(InstallFailed());
}

TEST_F(CopyStepTest, LinesDroppedFromAFullTableAreAnError) {
    Package({"a.txt"});
    InterpretFiles("[Files]\r\n*.txt=~a\r\n");
    SetupScript.FilesDropped = 2;
    CopyProgramFiles();
    EXPECT_EQ(Body(), "\rERROR: 2 [Files] lines beyond the first 51 were not installed");
    EXPECT_EQ(FilesIn(dest), Names{"a.txt"});
    EXPECT_TRUE(InstallFailed());
}

TEST_F(CopyStepTest, ManyFailuresAreSummedUpAfterFiveLines) {
    WriteFile(dest + "/NotAFolder", "a file where a folder should be");
    Names files;
    for (int k = 0; k < 8; ++k) files.insert("f" + std::to_string(k) + ".txt");
    Package(files);
    InterpretFiles("[Files]\r\n*.txt=~a\\NotAFolder\r\n");
    CopyProgramFiles();
    EndFailureStep();
    std::string body = Body();
    // The folder's own line is the first of the five listed failures.
    EXPECT_EQ(body.find("\rERROR: Cannot create the folder " + dest + "\\NotAFolder: Error 183\r"), 0u) << body;
    size_t errors = 0;
    for (size_t at = body.find("\rERROR: Cannot copy"); at != std::string::npos;
         at = body.find("\rERROR: Cannot copy", at + 1))
        ++errors;
    EXPECT_EQ(errors, 4u);
    EXPECT_NE(body.find("\rERROR: 4 more failures not listed"), std::string::npos) << body;
}

// Files in the destination that look like the copy's own temporary names are
// the user's, and stay.
TEST_F(CopyStepTest, ATemporaryNameInUseIsPassedOver) {
    Package({"App.exe"});
    WriteFile(dest + "/App.exe", "old program");
    WriteFile(dest + "/~setup0.tmp", "the user's");
    InterpretFiles("[Files]\r\nApp.exe=~a\r\n");
    CopyProgramFiles();
    EXPECT_EQ(FilesIn(dest), (Names{"App.exe", "~setup0.tmp"}));
    EXPECT_EQ(ReadFileText(dest + "/~setup0.tmp"), "the user's");
    EXPECT_EQ(ReadFileText(dest + "/App.exe"), "package App.exe");
}

// The copy is written under a temporary name and then moved; a move that
// fails takes its temporary file away again.
TEST_F(CopyStepTest, AFolderOfTheDestinationsNameStaysAndNoTemporaryFileIsLeft) {
    Package({"App.exe", "Readme.txt"});
    WriteFile(dest + "/App.exe/inside.txt", "the folder's own");
    InterpretFiles("[Files]\r\n*.*=~a\r\n");
    CopyProgramFiles();
    EXPECT_EQ(Body().rfind("\rERROR: Cannot copy " + pkg + "\\App.exe to " + dest + "\\App.exe: Error ", 0), 0u)
        << Body();
    EXPECT_EQ(FilesIn(dest), (Names{"Readme.txt"}));
    EXPECT_EQ(FilesIn(dest + "/App.exe"), (Names{"inside.txt"}));
    EXPECT_TRUE(InstallFailed());
}

// A destination on a small file system of its own, filled up by the copy.
// Mounting one needs root; the temporary name's folder, which this shows, is
// tested everywhere with the copy rules.
class FullDiskTest : public CopyStepTest {
protected:
    void SetUp() override {
        CopyStepTest::SetUp();
        if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
        if (mount("tmpfs", dest.c_str(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << strerror(errno);
        mounted = true;
    }
    void TearDown() override {
        if (mounted) umount(dest.c_str());
        CopyStepTest::TearDown();
    }
    bool mounted = false;
};

TEST_F(FullDiskTest, AFailedCopyLeavesTheOldFileAndNoPartialOne) {
    std::string old(40 * 1024, 'o');
    WriteFile(dest + "/Big.bin", old);
    WriteFile(pkg + "/Big.bin", std::string(60 * 1024, 'n'));
    WriteFile(pkg + "/New.bin", std::string(60 * 1024, 'n'));
    WriteFile(pkg + "/Small.txt", "small");
    InterpretFiles("[Files]\r\nBig.bin=~a\r\nNew.bin=~a\r\nSmall.txt=~a\r\n");
    CopyProgramFiles();
    EXPECT_TRUE(ReadFileText(dest + "/Big.bin") == old) << "the old file was changed";
    EXPECT_EQ(FilesIn(dest), (Names{"Big.bin", "Small.txt"})) << "a partial copy was left behind";
    EXPECT_EQ(Body().rfind("\rERROR: Cannot copy " + pkg + "\\Big.bin to " + dest + "\\Big.bin: Error 112", 0), 0u)
        << Body();
    EXPECT_NE(Body().find("\\New.bin: Error 112"), std::string::npos) << Body();
}

TEST_F(FullDiskTest, AFailedBackupLeavesNoEmptyBackup) {
    std::string kept(40 * 1024, 'k');
    WriteFile(dest + "/Options.ini", kept);
    WriteFile(pkg + "/Options.ini", "package");
    InterpretFiles("[Files]\r\n^Options.ini=~a\r\n");
    CopyProgramFiles();
    EXPECT_TRUE(ReadFileText(dest + "/Options.ini") == kept) << "the kept file was changed";
    EXPECT_EQ(FilesIn(dest), Names{"Options.ini"});
    EXPECT_EQ(
        Body().rfind(
            "\rERROR: Cannot back up " + dest + "\\Options.ini to " + dest + "\\Options_backup_0.ini: Error 112", 0),
        0u)
        << Body();
}

}  // namespace
