/*
 * Drives whole install runs against a real package folder and destination. Each test writes files
 * and a Setup.isu script and reads them through the start-up pass. It then calls RunPendingInstall
 * and checks the page text, the copied files, the shortcuts, the uninstall registry entry and the
 * uninstall log. The fixture resets the engine globals and makes scratch folders named after the
 * test. It makes the package folder current as the start folder and restores the earlier folder
 * afterwards. Tests that need a main window use CountingWindow to see whether the run closed it
 * and posted the quit request.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "install/install_run.h"
#include "install/run_failures.h"
#include "install/progress.h"
#include "script/setup_script.h"
#include "script/setup_variables.h"
#include "support/registry.h"
#include "state/setup_state.h"

namespace {

// This is the page text before the run, so every expected body begins with it and the run's lines
// follow, each starting with \r.
const char kOpening[] = "\r\rCopying...\r";

std::string ThisProgram() {
    char path[MAX_PATH];
    // The test executable's own path; the launch test looks for record_args.exe beside it and
    // expects this path in the -s argument.
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

std::string Body() { return std::string(EngineWindow.PageBody.view()); }

// A package folder with a script, made current as the installer's start folder.
class InstallRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        // The start folder is saved because SetCurrentDirectoryA below changes it for the whole
        // process, and TearDown puts it back.
        GetCurrentDirectoryA(MAX_PATH, startFolder);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        pkg = ScratchFolder(std::string(info->name()) + "_pkg");
        dest = ScratchFolder(std::string(info->name()) + "_dest");
        SetCurrentDirectoryA(pkg.c_str());
        SetupState.SourceFolder = Text(pkg + "\\");
    }
    void TearDown() override {
        SetCurrentDirectoryA(startFolder);
        // The handle belonged to a CountingWindow that is gone by now; clearing it keeps the next
        // test from using it.
        EngineWindow.MainWindowHandle = nullptr;
    }
    // Writes the script and reads it as start-up does.
    void Script(const std::string& files, const std::string& options) {
        // ~a and ~o both point at dest, and [Options] follows [Files] directly, so each files line
        // passed in must end in \r\n.
        WriteFileText(pkg + "\\Setup.isu", "[AppName]\r\n~n=RunApp\r\n[Paths]\r\n~a=" + dest + "\r\n~o=" + dest +
                                               "\r\n[Files]\r\n" + files + "[Options]\r\n" + options);
        InterpretScript(ScriptPass::StartupPass);
    }
    void Run(const IconChoices& boxes = IconChoices()) {
        EngineWindow.PageBody = kOpening;
        SetupState.InstallPending = kInstallRequested;
        // The install and group folders come from the variables the start-up pass set, as the
        // wizard would hand them over.
        RunPendingInstall(InstallChoices{SetupVariables.a, SetupVariables.i, boxes}, EngineWindow);
        // The run must clear the pending request, whatever its outcome.
        EXPECT_EQ(SetupState.InstallPending, 0);
    }
    char startFolder[MAX_PATH];
    std::string pkg, dest;
};

TEST_F(InstallRunTest, WithoutShortcutsAndUninstallSupportOnlyTheCopyIsReported) {
    WriteFileText(pkg + "\\App.exe", "program");
    Script("*.*=~a\r\n", "~z=1\r\n~u=1\r\n");
    Run(TickedBoxes(true, false, true));
    // With ~z=1 and ~u=1, only the copy step's line appears although the group and desktop boxes
    // are ticked, and neither a .uns log nor an uninstall registry entry is made.
    EXPECT_EQ(Body(), std::string(kOpening) + "\rCopy Program Files\r \rSetup successfully completed...");
    EXPECT_EQ(FilesIn(dest), std::set<std::string>{"App.exe"});
    EXPECT_FALSE(FileExists(dest + "\\RunApp.uns"));
    EXPECT_EQ(RegReadString(RegRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\RunApp",
                            "DisplayName")
                  .view(),
              "");
    EXPECT_FALSE(InstallFailed());
}

// The wizard's folders travel in the choices, not in the variables the start-up pass set.
TEST_F(InstallRunTest, TheDestinationIsTheOneTheChoicesCarry) {
    WriteFileText(pkg + "\\App.exe", "program");
    Script("*.*=~a\r\n", "~z=1\r\n~u=1\r\n");
    std::string chosen = ScratchFolder("chosen_dest");
    EngineWindow.PageBody = kOpening;
    SetupState.InstallPending = kInstallRequested;
    // A folder and group different from the script's ~a are passed, so the copy must follow the
    // choices alone.
    RunPendingInstall(InstallChoices{Text(chosen.c_str()), Text("Chosen Group"), IconChoices()}, EngineWindow);
    EXPECT_EQ(FilesIn(chosen), std::set<std::string>{"App.exe"});
    EXPECT_TRUE(FilesIn(dest).empty());
    EXPECT_FALSE(InstallFailed());
}

TEST_F(InstallRunTest, AllStepsRunInOrderAndLeaveTheirTraces) {
    WriteFileText(pkg + "\\App.exe", "program");
    Script("*.*=~a\r\n[GroupIcons]\r\nRunApp=RunApp Group>~a\\App.exe\r\n", "");
    Run(TickedBoxes(true));
    // With no options, the copy, group and registry steps each add a line in that order, then a
    // blank line and the success line.
    EXPECT_EQ(Body(), std::string(kOpening) +
                          "\rCopy Program Files\rMake Program Group\rSet Registry Entries\r \rSetup successfully completed...");
    EXPECT_TRUE(FileExists(std::string(SpecialFolderPath(kCsidlPrograms).view()) + "\\RunApp Group\\RunApp.lnk"));
    EXPECT_EQ(RegReadString(RegRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\RunApp",
                            "DisplayName")
                  .view(),
              "RunApp");
    // The uninstall log lists the group icon under [DelGroupIcons] so it can be removed later.
    EXPECT_NE(ReadFileText(dest + "\\RunApp.uns").find("[DelGroupIcons]\r\nRunApp=~i\r\n"), std::string::npos);
    EXPECT_FALSE(InstallFailed());
}

TEST_F(InstallRunTest, AFailedCopyEndsWithAnHonestLineAndMarksTheRunFailed) {
    WriteFileText(pkg + "\\App.exe", "program");
    WriteFileText(dest + "\\App.exe", "running");
    // Opening with share mode 0 locks the destination file, so the copy fails with access denied.
    HANDLE held = CreateFileA((dest + "\\App.exe").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    Script("*.*=~a\r\n", "~z=1\r\n~u=1\r\n");
    Run();
    // The handle is closed only after the run, so the lock lasts through the copy.
    CloseHandle(held);
    // The ERROR line comes before the step's own line, and the ending changes to "completed with
    // errors".
    EXPECT_EQ(Body(), std::string(kOpening) + "\rERROR: Cannot copy " + pkg + "\\App.exe to " + dest +
                          "\\App.exe: " + SystemText(ERROR_ACCESS_DENIED) +
                          "\rCopy Program Files\r \rSetup completed with errors.");
    EXPECT_TRUE(InstallFailed());
}

TEST_F(InstallRunTest, LaunchClosesTheWindowAndStartsTheFirstEntryWithTwoArguments) {
    std::string recorder = ThisProgram();
    // The argument recorder is copied in as MyApp.exe, the first [Files] entry, so the launch
    // starts it.
    recorder = recorder.substr(0, recorder.rfind('\\')) + "\\record_args.exe";
    ASSERT_TRUE(CopyFileA(recorder.c_str(), (pkg + "\\MyApp.exe").c_str(), FALSE)) << recorder;
    Script("MyApp.exe=~a\r\n", "~z=1\r\n~u=1\r\n~y=i\r\n");
    CountingWindow window;
    EngineWindow.MainWindowHandle = window.hwnd;
    Run();
    EXPECT_FALSE(IsWindow(window.hwnd));
    EXPECT_TRUE(TakeQuitMessage());
    std::string args;
    // The launched program runs on its own, so the test polls for args.txt up to 300 times at 100
    // ms, about 30 seconds.
    for (int k = 0; k < 300 && !FileExists(dest + "\\args.txt"); ++k) Sleep(100);
    args = ReadFileText(dest + "\\args.txt");
    EXPECT_EQ(args, "3\n-i\n-s" + ThisProgram() + "\n" + dest + "\n");
    EXPECT_NE(Body().find("\rSetup successfully completed..."), std::string::npos);
}

TEST_F(InstallRunTest, AProgramThatCannotBeStartedIsAnErrorAndFailsTheRun) {
    // Text that is no executable makes starting fail with ERROR_BAD_EXE_FORMAT after the copy
    // line; the window is still closed.
    WriteFileText(pkg + "\\Broken.exe", "not a program");
    Script("Broken.exe=~a\r\n", "~z=1\r\n~u=1\r\n~y=i\r\n");
    CountingWindow window;
    EngineWindow.MainWindowHandle = window.hwnd;
    Run();
    EXPECT_FALSE(IsWindow(window.hwnd));
    EXPECT_TRUE(TakeQuitMessage());
    EXPECT_EQ(Body(), std::string(kOpening) + "\rCopy Program Files\rERROR: Cannot start " + dest +
                          "\\Broken.exe: " + SystemText(ERROR_BAD_EXE_FORMAT) + "\r \rSetup completed with errors.");
    EXPECT_TRUE(InstallFailed());
}

TEST_F(InstallRunTest, NoLaunchForAWildcardFirstEntryOrAMissingProgram) {
    WriteFileText(pkg + "\\Tool.exe", "not started");
    struct Case {
        const char* files;
    } cases[] = {{"*.*=~a\r\n"}, {"Absent.exe=~a\r\n*.*=~a\r\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files);
        Script(c.files, "~z=1\r\n~u=1\r\n~y=b\r\n");
        // Each case gets a fresh window; the previous one was destroyed at the end of its
        // iteration and its queue drained.
        CountingWindow window;
        EngineWindow.MainWindowHandle = window.hwnd;
        Run();
        EXPECT_TRUE(IsWindow(window.hwnd));
        EXPECT_FALSE(TakeQuitMessage());
    }
}

TEST_F(InstallRunTest, ACloseRequestDuringTheRunEndsTheProgramAfterIt) {
    for (int k = 0; k < 5; ++k) WriteFileText(pkg + "\\f" + std::to_string(k) + ".txt", "data");
    Script("*.*=~a\r\n", "~z=1\r\n~u=1\r\n");
    CountingWindow window;
    EngineWindow.MainWindowHandle = window.hwnd;
    // Queued before the run, the close request stands for one arriving mid-run; all five files
    // must still be copied before the window goes and the quit is posted.
    PostMessageA(window.hwnd, WM_CLOSE, 0, 0);
    Run();
    EXPECT_FALSE(IsWindow(window.hwnd));
    EXPECT_EQ(FilesIn(dest).size(), 5u);
    EXPECT_TRUE(TakeQuitMessage());
}

// The boxes are the window's children and go with it; the run keeps what was
// ticked when it started.
TEST_F(InstallRunTest, AWindowClosedDuringTheRunKeepsTheChosenShortcuts) {
    WriteFileText(pkg + "\\App.exe", "program");
    Script("*.*=~a\r\n[GroupIcons]\r\nClosedApp=Closed Group>~a\\App.exe\r\n", "");
    std::string programs(SpecialFolderPath(kCsidlPrograms).view());
    std::string desktop(SpecialFolderPath(kCsidlDesktop).view());
    // Leftovers from earlier runs are removed so the existence checks below prove this run made
    // the shortcuts.
    RemoveTree(programs + "\\Closed Group");
    DeleteFileA((desktop + "\\ClosedApp.lnk").c_str());
    CountingWindow window;
    EngineWindow.MainWindowHandle = window.hwnd;
    PostMessageA(window.hwnd, WM_CLOSE, 0, 0);
    // The group and desktop boxes are ticked, and the run must keep them although the window
    // holding the boxes is closed.
    Run(TickedBoxes(true, false, true));
    EXPECT_FALSE(IsWindow(window.hwnd));
    EXPECT_TRUE(FileExists(programs + "\\Closed Group\\ClosedApp.lnk"));
    EXPECT_TRUE(FileExists(desktop + "\\ClosedApp.lnk"));
    std::string log = ReadFileText(dest + "\\RunApp.uns");
    EXPECT_NE(log.find("[DelGroupIcons]\r\nClosedApp=~i\r\n"), std::string::npos) << log;
    // Both the group icon and the desktop shortcut must be logged for removal.
    EXPECT_NE(log.find("[DelSpecialIcons]\r\n~d=ClosedApp\r\n"), std::string::npos) << log;
    EXPECT_FALSE(InstallFailed());
    EXPECT_TRUE(TakeQuitMessage());
}

}  // namespace
