#include <gtest/gtest.h>

#include <vector>

#include "engine_fixture.h"
#include "install/copy_files.h"
#include "install/install_run.h"
#include "install/progress.h"
#include "install/run_failures.h"
#include "script/setup_variables.h"
#include "state/setup_state.h"

namespace {

using Names = std::set<std::string>;

// A package folder as the installer is started in, and an empty destination.
class CopyFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->name());
        for (char& c : name)
            if (c == '/') c = '_';
        pkg = ScratchFolder(name + "_pkg");
        dest = ScratchFolder(name + "_dest");
        SetupState.SourceFolder = Text(pkg + "\\");
        SetupVariables.a = Text(dest);
        ReportProgress(kProgressBegin);
    }
    void TearDown() override { ReportProgress(kProgressEnd); }
    void Package(const Names& files) {
        for (const std::string& f : files) {
            size_t slash = f.rfind('\\');
            if (slash != std::string::npos) MakeFolder(pkg + "\\" + f.substr(0, slash));
            WriteFileText(pkg + "\\" + f, "package " + f);
        }
    }
    std::string pkg, dest;
};

TEST_F(CopyFilesTest, StarStarCopiesTopLevelFilesButNotTheInstallersOwnHiddenOrDotFiles) {
    Package({"App.exe", "Readme.txt", "NoExt", "setup.EXE", "Install.ISU", "SETUP.isu", "install.exe", ".profile",
             "Hidden.dat", "Sub\\Inner.txt"});
    SetFileAttributesA((pkg + "\\Hidden.dat").c_str(), FILE_ATTRIBUTE_HIDDEN);
    InterpretInstallPass("[Files]\r\n*.*=~a\r\n");
    CopyProgramFiles();
    EXPECT_EQ(FilesIn(dest), (Names{"App.exe", "Readme.txt", "NoExt"}));
    EXPECT_FALSE(FolderExists(dest + "\\Sub"));
    EXPECT_EQ(ReadFileText(dest + "\\App.exe"), "package App.exe");
    EXPECT_FALSE(InstallFailed());
}

TEST_F(CopyFilesTest, PatternsSelectTheirFilesAndSubFolders) {
    struct Case {
        const char* key;
        Names top;
        Names data;
    } cases[] = {
        {"*.dll", {"a.dll", "B.DLL"}, {}},
        {"Data\\*.dll", {}, {"c.dll"}},
        {"Readme.txt", {"Readme.txt"}, {}},
        {"!Readme.txt", {"Readme.txt"}, {}},
        {"Data\\*.*", {}, {"c.dll", "Old.txt"}},
    };
    Package({"a.dll", "B.DLL", "Readme.txt", "App.exe", "Data\\c.dll", "Data\\Old.txt"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::string to = ScratchFolder("patterns_dest");
        ResetEngine();
        ReportProgress(kProgressBegin);
        SetupVariables.a = Text(to);
        InterpretInstallPass(std::string("[Files]\r\n") + c.key + "=~a\r\n");
        CopyProgramFiles();
        EXPECT_EQ(FilesIn(to), c.top);
        EXPECT_EQ(FilesIn(to + "\\Data"), c.data);
        EXPECT_FALSE(InstallFailed());
    }
}

TEST_F(CopyFilesTest, FoldersOfEveryEntryExistBeforeTheFirstCopy) {
    Package({"Data\\c.dll"});
    InterpretInstallPass("[Files]\r\nData\\*.dll=~a\r\nLogs\\*.log=~e\\Deep\\Er\r\nMissing\\*.*=~a\r\n");
    CopyProgramFiles();
    EXPECT_TRUE(FolderExists(dest + "\\Data"));
    EXPECT_TRUE(FolderExists(dest + "\\Deep\\Er\\Logs"));
    EXPECT_TRUE(FolderExists(dest + "\\Missing"));
    EXPECT_EQ(FilesIn(dest + "\\Data"), Names{"c.dll"});
    EXPECT_EQ(FilesIn(dest + "\\Deep\\Er\\Logs"), Names{});
}

TEST_F(CopyFilesTest, HashCopiesOnlyWhenAbsentAndNoFlagReplaces) {
    Package({"Options.ini", "App.exe"});
    WriteFileText(dest + "\\Options.ini", "user settings");
    WriteFileText(dest + "\\App.exe", "old program");
    InterpretInstallPass("[Files]\r\n#Options.ini=~a\r\nApp.exe=~a\r\n");
    CopyProgramFiles();
    EXPECT_EQ(ReadFileText(dest + "\\Options.ini"), "user settings");
    EXPECT_EQ(ReadFileText(dest + "\\App.exe"), "package App.exe");

    DeleteFileA((dest + "\\Options.ini").c_str());
    CopyProgramFiles();
    EXPECT_EQ(ReadFileText(dest + "\\Options.ini"), "package Options.ini");
}

TEST_F(CopyFilesTest, CaretBacksUpAnExistingFileUnderTheFirstFreeNumber) {
    Package({"Options.ini"});
    WriteFileText(dest + "\\Options.ini", "user settings");
    WriteFileText(dest + "\\Options_backup_0.ini", "older backup");
    InterpretInstallPass("[Files]\r\n^Options.ini=~a\r\n");
    CopyProgramFiles();
    EXPECT_EQ(ReadFileText(dest + "\\Options.ini"), "user settings");
    EXPECT_EQ(ReadFileText(dest + "\\Options_backup_0.ini"), "older backup");
    EXPECT_EQ(ReadFileText(dest + "\\Options_backup_1.ini"), "user settings");
    EXPECT_EQ(FilesIn(dest).size(), 3u);

    std::string fresh = ScratchFolder("caret_fresh");
    SetupScript.FileTable[0].DestFolder = Text(fresh);
    CopyProgramFiles();
    EXPECT_EQ(FilesIn(fresh), Names{"Options.ini"});
    EXPECT_EQ(ReadFileText(fresh + "\\Options.ini"), "package Options.ini");
    EXPECT_FALSE(InstallFailed());
}

TEST_F(CopyFilesTest, ExclusionEntriesLeaveFilesOut) {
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
    Package({"App.exe", "Readme.txt", "Readme.doc", "old.bak", "Data\\Old.txt", "Data\\New.txt", "Data\\x.bak"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exclusion);
        std::string to = ScratchFolder("exclusion_dest");
        ResetEngine();
        ReportProgress(kProgressBegin);
        SetupVariables.a = Text(to);
        InterpretInstallPass(std::string("[Files]\r\n*.*=~a\r\n") + c.exclusion + "=~e\r\nData\\*.*=~a\r\n");
        CopyProgramFiles();
        EXPECT_EQ(FilesIn(to), c.top);
        EXPECT_EQ(FilesIn(to + "\\Data"), c.data);
    }
}

TEST_F(CopyFilesTest, EveryFoundItemGivesOneTickAndTickDispatchesOneMessage) {
    Package({"a.txt", "b.txt", "Setup.exe", "Sub\\c.txt"});
    CountingWindow window;
    for (int k = 0; k < 50; ++k) PostMessageA(window.hwnd, WM_USER, 0, 0);
    InterpretInstallPass("[Files]\r\n*.*=~a\r\n");
    CopyProgramFiles();
    // a.txt, b.txt, Setup.exe, Sub, "." and "..": skipped items tick too.
    EXPECT_EQ(CountingWindow::userMessages, 6);
}

TEST_F(CopyFilesTest, FailuresBecomeErrorLinesNamingFileAndReason) {
    Package({"a.txt", "b.txt"});
    WriteFileText(dest + "\\a.txt", "in use");
    HANDLE held = CreateFileA((dest + "\\a.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    InterpretInstallPass("[Files]\r\n*.txt=~a\r\nMissing.dll=~a\r\n*.none=~a\r\n");
    CopyProgramFiles();
    CloseHandle(held);

    std::string body(SetupState.PageBody.view());
    EXPECT_EQ(body, "\rERROR: Cannot copy " + pkg + "\\a.txt to " + dest + "\\a.txt: " +
                        SystemText(ERROR_SHARING_VIOLATION) + "\rERROR: Cannot copy " + pkg +
                        "\\Missing.dll: " + SystemText(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(ReadFileText(dest + "\\a.txt"), "in use");
    EXPECT_EQ(ReadFileText(dest + "\\b.txt"), "package b.txt");
    EXPECT_TRUE(InstallFailed());
}

TEST_F(CopyFilesTest, LinesDroppedFromAFullTableAreAnError) {
    Package({"a.txt"});
    InterpretInstallPass("[Files]\r\n*.txt=~a\r\n");
    SetupScript.FilesDropped = 2;
    CopyProgramFiles();
    EXPECT_EQ(std::string(SetupState.PageBody.view()), "\rERROR: 2 [Files] lines beyond the first 51 were not installed");
    EXPECT_EQ(FilesIn(dest), Names{"a.txt"});
    EXPECT_TRUE(InstallFailed());
}

TEST_F(CopyFilesTest, ABackupThatFailsIsAnErrorLineAndKeepsTheFile) {
    Package({"Options.ini"});
    WriteFileText(dest + "\\Options.ini", "user settings");
    // Held without sharing, the file to back up cannot be read (error 32).
    HANDLE held = CreateFileA((dest + "\\Options.ini").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    InterpretInstallPass("[Files]\r\n^Options.ini=~a\r\n");
    CopyProgramFiles();
    CloseHandle(held);
    EXPECT_EQ(std::string(SetupState.PageBody.view()),
              "\rERROR: Cannot back up " + dest + "\\Options.ini to " + dest +
                  "\\Options_backup_0.ini: " + SystemText(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(ReadFileText(dest + "\\Options.ini"), "user settings");
    EXPECT_TRUE(InstallFailed());
}

TEST_F(CopyFilesTest, AFolderThatCannotBeCreatedIsAnErrorLineOnce) {
    Package({"a.txt", "b.ini"});
    std::string blocker = dest + "\\NotAFolder";
    WriteFileText(blocker, "a file where a folder should be");
    SetupVariables.a = Text(blocker);
    InterpretInstallPass("[Files]\r\n*.txt=~a\r\n*.ini=~a\r\n");
    CopyProgramFiles();
    EXPECT_EQ(std::string(SetupState.PageBody.view()),
              "\rERROR: Cannot create the folder " + blocker + ": " + SystemText(ERROR_ALREADY_EXISTS) +
                  "\rERROR: Cannot copy " + pkg + "\\a.txt to " + blocker +
                  "\\a.txt: " + SystemText(ERROR_PATH_NOT_FOUND) + "\rERROR: Cannot copy " + pkg + "\\b.ini to " +
                  blocker + "\\b.ini: " + SystemText(ERROR_PATH_NOT_FOUND));
    EXPECT_TRUE(InstallFailed());
}

TEST_F(CopyFilesTest, ManyFailuresAreSummedUpAfterFiveLines) {
    Names files;
    std::vector<HANDLE> held;
    for (int k = 0; k < 8; ++k) {
        std::string name = "f" + std::to_string(k) + ".txt";
        files.insert(name);
        WriteFileText(dest + "\\" + name, "in use");
        held.push_back(CreateFileA((dest + "\\" + name).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_NE(held.back(), INVALID_HANDLE_VALUE);
    }
    Package(files);
    InterpretInstallPass("[Files]\r\n*.txt=~a\r\n");
    CopyProgramFiles();
    for (HANDLE h : held) CloseHandle(h);
    EndFailureStep();
    ReportProgress(kProgressStatus, kLineKindStep, "Copy Program Files");
    std::string body(SetupState.PageBody.view());
    size_t errors = 0;
    for (size_t at = body.find("\rERROR: Cannot copy"); at != std::string::npos; at = body.find("\rERROR: Cannot copy", at + 1))
        ++errors;
    EXPECT_EQ(errors, 5u);
    EXPECT_NE(body.find("\rERROR: 3 more failures not listed\rCopy Program Files"), std::string::npos) << body;
}

}  // namespace
