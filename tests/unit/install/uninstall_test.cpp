#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "install/install_run.h"
#include "install/run_failures.h"
#include "install/progress.h"
#include "install/uninstall_entry.h"
#include "install/uninstall_log.h"
#include "script/setup_variables.h"
#include "support/registry.h"
#include "state/setup_state.h"

namespace {

const char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

std::string Value(const std::string& entry, const char* name) {
    return std::string(RegReadString(RegRoot::LocalMachine, Text(kUninstallKey + entry), name).view());
}

class UninstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        ReportProgress(kProgressBegin);
    }
    void TearDown() override { ReportProgress(kProgressEnd); }
};

TEST_F(UninstallTest, RegistryEntryShapes) {
    struct Case {
        const char* n;
        const char* u;
        const char* o;
        const char* a;
        const char* entry;
        const char* command;
        const char* lastInstall;
    } cases[] = {
        {"My App", "", "C:\\Windows", "C:\\Program Files\\App", "My App",
         "\"C:\\Windows\\Vazararo.exe\" \"My App\"", "C:\\Program Files"},
        {"My App", "MyApp", "C:\\Windows", "C:\\App", "MyApp", "C:\\Windows\\Vazararo.exe", "C:"},
        {"Plain", "", "", "\\App", "Plain", "\"Vazararo.exe\" \"Plain\"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        SetupVariables.n = c.n;
        SetupVariables.u = c.u;
        SetupVariables.o = c.o;
        SetupVariables.a = c.a;
        PathLogValues.i = "My Group";
        WriteUninstallEntry();
        EXPECT_EQ(Value(c.entry, "DisplayName"), c.entry);
        EXPECT_EQ(Value(c.entry, "UninstallString"), c.command);
        EXPECT_EQ(Value(c.entry, "LastInstallPath"), c.lastInstall);
        EXPECT_EQ(Value(c.entry, "LastIconPath"), "My Group");
    }
    EXPECT_FALSE(InstallFailed());
}

TEST_F(UninstallTest, SecondInstallOverwritesItsValuesAndKeepsOthers) {
    SetupVariables.n = "Again";
    SetupVariables.a = "C:\\One\\App";
    WriteUninstallEntry();
    RegWriteString(RegRoot::LocalMachine, Text(std::string(kUninstallKey) + "Again"), "Other", "kept");
    SetupVariables.a = "C:\\Two\\App";
    WriteUninstallEntry();
    EXPECT_EQ(Value("Again", "LastInstallPath"), "C:\\Two");
    EXPECT_EQ(Value("Again", "Other"), "kept");
}

// ~n=App, ~o=~w, ~a=~1\App, *.*=~a, installed to C:\App with no box checked.
TEST_F(UninstallTest, LogOfTheMinimalExampleByteForByte) {
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, MAX_PATH);
    SetupVariables.n = "App";
    SetupVariables.o = windows;
    PathLogValues.a = "C:\\App";
    PathLogValues.o = "~w";
    SetupVariables.a = "C:\\App";
    InterpretInstallPass("[Files]\r\n*.*=~a\r\n");
    IconChoices boxes;
    std::string log = std::string(windows) + "\\App.uns";
    WriteFileText(log, "an older, longer log that must be replaced entirely");
    WriteUninstallLog(boxes);
    EXPECT_EQ(ReadFileText(log),
              "[DelApp]\r\n~n=App\r\n\r\n[DelPaths]\r\n~a=C:\\App\r\n~i=\r\n~o=~w\r\n~t=\r\n~w=\r\n\r\n"
              "[DelFiles]\r\n*.*=~a\r\nApp.uns=~o\r\n\r\n[DelSpecialIcons]\r\n\r\n[DelOptions]\r\n");
    EXPECT_FALSE(InstallFailed());
}

TEST_F(UninstallTest, LogFollowsTheCheckBoxesAndNoShortcuts) {
    std::string folder = ScratchFolder("uninstall_log");
    SetupVariables.n = "Tool";
    SetupVariables.o = Text(folder);
    SetupVariables.a = "C:\\App";
    InterpretInstallPass(
        "[Files]\r\n^Options.ini=~a\r\nVazararo.exe=~o\r\nHelp\\Manual.hlp=~a\r\n"
        "[GroupIcons]\r\nTool=My Tool>C:\\App\\Tool.exe\r\n!Uninstall=My Tool>Vazararo.exe\r\n");
    IconChoices boxes = TickedBoxes(true, false, true);
    const std::string head =
        "[DelApp]\r\n~n=Tool\r\n\r\n[DelPaths]\r\n~a=\r\n~i=\r\n~o=\r\n~t=\r\n~w=\r\n\r\n"
        "[DelFiles]\r\nOptions.ini=~a\r\nHelp\\Manual.hlp=~a\r\nHelp\\Manual.gid=~a\r\nHelp\\Manual.FTS=~a\r\n"
        "Tool.uns=~o\r\n";
    const std::string tail = "\r\n[DelSpecialIcons]\r\n~d=Tool\r\n\r\n[DelOptions]\r\n";

    WriteUninstallLog(boxes);
    EXPECT_EQ(ReadFileText(folder + "\\Tool.uns"),
              head + "\r\n[DelGroupIcons]\r\nTool=~i\r\n!Uninstall=~i\r\n" + tail);

    SetupScript.NoShortcuts = true;
    WriteUninstallLog(boxes);
    EXPECT_EQ(ReadFileText(folder + "\\Tool.uns"), head + tail);
}

TEST_F(UninstallTest, ValuesThatCannotBeWrittenAreErrorsWithTheSystemsReason) {
    // A name far beyond the registry's limit for one key.
    std::string name(300, 'N');
    std::string key = kUninstallKey + name;
    HKEY h;
    // The W call, as the installer makes it: Wine answers an over-long name
    // there with another code than through the A call.
    std::wstring wideKey(key.begin(), key.end());
    LONG code = RegCreateKeyExW(HKEY_LOCAL_MACHINE, wideKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr);
    ASSERT_NE(code, ERROR_SUCCESS) << "this system takes a key name of 300 characters";
    SetupVariables.n = Text(name);
    SetupVariables.a = "C:\\App";
    WriteUninstallEntry();
    std::string lines;
    for (const char* value : {"DisplayName", "UninstallString", "LastInstallPath", "LastIconPath"})
        lines += "\rERROR: Cannot write the registry value HKEY_LOCAL_MACHINE\\" + key + "\\" + value + ": " +
                 SystemText(code);
    EXPECT_EQ(std::string(SetupState.PageBody.view()), lines);
    EXPECT_TRUE(InstallFailed());
}

// The log's folder is made when no file went there; one that cannot be made is an error.
TEST_F(UninstallTest, ALogFolderIsMadeOrItsFailureIsAnError) {
    std::string folder = ScratchFolder("logfolder");
    SetupVariables.n = "App";
    SetupVariables.o = Text((folder + "\\Vendor\\Logs").c_str());
    IconChoices boxes;
    WriteUninstallLog(boxes);
    EXPECT_EQ(std::string(SetupState.PageBody.view()), "");
    EXPECT_TRUE(FileExists(folder + "\\Vendor\\Logs\\App.uns"));

    ResetEngine();
    WriteFileText(folder + "\\plain.txt", "x");
    SetupVariables.n = "App";
    SetupVariables.o = Text((folder + "\\plain.txt\\Logs").c_str());
    WriteUninstallLog(boxes);
    EXPECT_FALSE(FileExists(folder + "\\plain.txt\\Logs\\App.uns"));
    EXPECT_TRUE(InstallFailed());
}

// Cut to the platform's limit the name would lose ".uns"; no file is written
// under such a name.
TEST_F(UninstallTest, ALogNameLongerThanTheLimitIsAnError) {
    std::string folder = ScratchFolder("longlog");
    struct Case {
        size_t nameLength;
        bool written;
    } cases[] = {{259, true}, {260, false}, {400, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nameLength);
        ResetEngine();
        ReportProgress(kProgressBegin);
        SetupVariables.o = folder.c_str();
        // The folder name, "\", then ~n and ".uns".
        std::string n(c.nameLength - folder.size() - 5, 'n');
        SetupVariables.n = n.c_str();
        WriteUninstallLog(TickedBoxes());
        EXPECT_EQ(FilesIn(folder).size(), c.written ? 1u : 0u);
        EXPECT_EQ(InstallFailed(), !c.written);
        if (!c.written)
            EXPECT_EQ(std::string(SetupState.PageBody.view()),
                      "\rERROR: Cannot create the uninstall log " + folder + "\\" + n +
                          ".uns: the name is longer than 259 characters");
        RemoveTree(folder);
        MakeFolder(folder);
    }
}

}  // namespace
