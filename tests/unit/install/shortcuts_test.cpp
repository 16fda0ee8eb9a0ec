/*
 * Integration tests that make real shortcuts through MakeProgramGroup and read them back through
 * the shell's link object. The fixture resets the engine, writes two target files in a scratch
 * folder, sets SetupVariables.g to the shell's Programs folder, removes any "My App" group left
 * from an earlier run, feeds a [GroupIcons] section to the interpreter, and opens progress so that
 * error lines collect in EngineWindow.PageBody. Each test ticks boxes with TickedBoxes, then
 * checks the .lnk files, the error text and InstallFailed.
 */
#include <gtest/gtest.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "engine_fixture.h"
#include "install/install_run.h"
#include "install/run_failures.h"
#include "install/progress.h"
#include "install/shortcuts.h"
#include "script/setup_variables.h"
#include "support/registry.h"
#include "state/setup_state.h"

namespace {

struct Link {
    std::string path, arguments, workingDir;
};

Link LoadLink(const std::string& file) {
    // The "<unreadable>" path makes a link that could not be loaded fail the comparison instead of
    // matching an empty expectation.
    Link link{"<unreadable>", "", ""};
    CoInitialize(nullptr);
    IShellLinkA* shell = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&shell)))) {
        IPersistFile* persist = nullptr;
        if (SUCCEEDED(shell->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
            WCHAR wide[MAX_PATH];
            // IPersistFile::Load takes a wide path, so the ANSI name is converted first.
            MultiByteToWideChar(CP_ACP, 0, file.c_str(), -1, wide, MAX_PATH);
            if (SUCCEEDED(persist->Load(wide, STGM_READ))) {
                char buffer[MAX_PATH] = "";
                // SLGP_RAWPATH returns the stored path without expanding environment strings, so
                // it can be compared with the path that was written.
                shell->GetPath(buffer, MAX_PATH, nullptr, SLGP_RAWPATH);
                link.path = buffer;
                // The buffer is cleared between reads so that a getter that fails leaves an empty
                // field rather than the previous value.
                buffer[0] = '\0';
                shell->GetArguments(buffer, MAX_PATH);
                link.arguments = buffer;
                buffer[0] = '\0';
                shell->GetWorkingDirectory(buffer, MAX_PATH);
                link.workingDir = buffer;
            }
            persist->Release();
        }
        shell->Release();
    }
    CoUninitialize();
    return link;
}

std::string Special(int csidl) { return std::string(SpecialFolderPath(csidl).view()); }

// The group and icon examples: ~i = My App, ~a = the application folder.
class ShortcutsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        app = ScratchFolder("shortcut_app");
        WriteFileText(app + "\\Readme.txt", "readme");
        WriteFileText(app + "\\App.exe", "program");
        SetupVariables.g = SpecialFolderPath(kCsidlPrograms);
        programs = std::string(SetupVariables.g.view());
        ASSERT_FALSE(programs.empty());
        RemoveTree(programs + "\\My App");
        // Each line is name=folder>target, with an optional third part that becomes the link's
        // arguments: App gets Data.ini.
        InterpretInstallPass("[GroupIcons]\r\nReadme=My App>" + app + "\\Readme.txt\r\nApp=My App>" + app +
                             "\\App.exe>" + app + "\\Data.ini\r\n");
        ReportProgress(kProgressBegin);
    }
    void TearDown() override { ReportProgress(kProgressEnd); }
    std::string app, programs;
};

// The working folder is the target's own folder, and the argument is quoted; ticking only the
// group box puts nothing on the desktop.
TEST_F(ShortcutsTest, GroupShortcutsGoBelowTheProgramsFolder) {
    MakeProgramGroup(TickedBoxes(true));
    Link readme = LoadLink(programs + "\\My App\\Readme.lnk");
    EXPECT_EQ(readme.path, app + "\\Readme.txt");
    EXPECT_EQ(readme.arguments, "");
    EXPECT_EQ(readme.workingDir, app);
    Link program = LoadLink(programs + "\\My App\\App.lnk");
    EXPECT_EQ(program.path, app + "\\App.exe");
    EXPECT_EQ(program.arguments, "\"" + app + "\\Data.ini\"");
    EXPECT_EQ(program.workingDir, app);
    EXPECT_FALSE(FileExists(Special(kCsidlDesktop) + "\\Readme.lnk"));
    EXPECT_FALSE(InstallFailed());
}

// The first case ticks only the desktop and the second ticks every folder; only the first entry,
// Readme, is used for these folders.
TEST_F(ShortcutsTest, SpecialIconsUseTheFirstEntryInEveryCheckedFolder) {
    struct Case {
        bool startup, desktop, startMenu, programsMenu;
    } cases[] = {{false, true, false, false}, {true, true, true, true}};
    const int csidls[4] = {kCsidlStartup, kCsidlDesktop, kCsidlStartMenu, kCsidlPrograms};
    for (const Case& c : cases) {
        bool wanted[4] = {c.startup, c.desktop, c.startMenu, c.programsMenu};
        // Earlier links are deleted so that each case sees only the ones it made.
        for (int csidl : csidls) DeleteFileA((Special(csidl) + "\\Readme.lnk").c_str());
        MakeProgramGroup(TickedBoxes(false, c.startup, c.desktop, c.startMenu, c.programsMenu));
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(Special(csidls[k]));
            std::string file = Special(csidls[k]) + "\\Readme.lnk";
            EXPECT_EQ(FileExists(file), wanted[k]);
            if (wanted[k]) EXPECT_EQ(LoadLink(file).path, app + "\\Readme.txt");
        }
        // With the group box unticked, the group's folder is never made.
        EXPECT_FALSE(FolderExists(programs + "\\My App"));
    }
}

TEST_F(ShortcutsTest, TwoLevelFoldersAreCreated) {
    SetupScript.GroupIconTable[0].LinkFolder = "Maker\\Deep App";
    MakeProgramGroup(TickedBoxes(true));
    EXPECT_EQ(LoadLink(programs + "\\Maker\\Deep App\\Readme.lnk").path, app + "\\Readme.txt");
}

// Dropped entries count as a failure only when a group is made; with the box unticked the same
// count is silent.
TEST_F(ShortcutsTest, IconsDroppedFromAFullTableAreAnErrorWhenAGroupIsMade) {
    SetupScript.GroupIconsDropped = 3;
    {
        MakeProgramGroup(TickedBoxes(false));
        EXPECT_FALSE(InstallFailed());
    }
    MakeProgramGroup(TickedBoxes(true));
    EXPECT_EQ(std::string(EngineWindow.PageBody.view()), "\rERROR: 3 [GroupIcons] lines beyond the first 51 got no shortcut");
    EXPECT_TRUE(InstallFailed());
}

// With the Startup folder removed, the shell's own answer for it is taken as the expected reason.
// The folder is remade before the ASSERT, so an early return cannot leave it missing.
TEST_F(ShortcutsTest, AMissingSpecialFolderIsAnErrorWithTheShellsReason) {
    std::string startup = Special(kCsidlStartup);
    ASSERT_FALSE(startup.empty());
    RemoveTree(startup);
    LPITEMIDLIST pidl = nullptr;
    HRESULT why = SHGetSpecialFolderLocation(nullptr, CSIDL_STARTUP, &pidl);
    MakeProgramGroup(TickedBoxes(false, true, true));
    MakeFolder(startup);
    ASSERT_TRUE(FAILED(why)) << "the shell still knows the removed folder";
    EXPECT_EQ(std::string(EngineWindow.PageBody.view()),
              "\rERROR: Cannot find the folder for the shortcut Readme: " + SystemText(static_cast<DWORD>(why)));
    // One folder failing does not stop the others.
    EXPECT_TRUE(FileExists(Special(kCsidlDesktop) + "\\Readme.lnk")) << "the other folders still get theirs";
    EXPECT_TRUE(InstallFailed());
}

TEST_F(ShortcutsTest, ANameTooLongForTheLinkIsAnError) {
    // Sized so that the full link path runs past 260 characters: the Programs folder, "\My App\",
    // the name and ".lnk" add up to 273.
    std::string longName(260 - programs.size(), 'x');
    SetupScript.GroupIconTable[0].LinkName = Text(longName);
    MakeProgramGroup(TickedBoxes(true));
    std::string body(EngineWindow.PageBody.view());
    EXPECT_EQ(body.find("\rERROR: Cannot create shortcut " + programs + "\\My App\\" + longName + ".lnk: "), 0u)
        << body;
    // The failed link does not stop the next entry's shortcut.
    EXPECT_TRUE(FileExists(programs + "\\My App\\App.lnk"));
    EXPECT_TRUE(InstallFailed());
}

}  // namespace
