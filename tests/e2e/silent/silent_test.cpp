// Unattended installs: /S installs with the automatic mode's choices and never
// shows a window, /D= chooses the folder, /LOG= keeps the page's lines, and the
// exit code says what happened.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <sstream>

#include "wizard_session.h"

using namespace wizard;

namespace {

// Passed to NoteVisibleWindow through the LPARAM of EnumWindows. It carries the watched process
// and collects its windows across all polls.
struct WindowWatch {
    DWORD processId;
    std::string seen;  // class and caption of each visible window, one a line
};

// Records a top-level window only if it belongs to the watched process and is visible. Each
// distinct class-and-caption line is added once, so a window seen on many polls appears only once.
// Returning TRUE keeps the enumeration going.
BOOL CALLBACK NoteVisibleWindow(HWND window, LPARAM parameter) {
    WindowWatch* watch = reinterpret_cast<WindowWatch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != watch->processId || !IsWindowVisible(window)) return TRUE;
    // GetWindowTextA cuts longer captions to 127 characters.
    char caption[128] = "";
    GetWindowTextA(window, caption, sizeof caption);
    std::string line = driver::ClassName(window) + " \"" + caption + "\"\n";
    if (watch->seen.find(line) == std::string::npos) watch->seen += line;
    return TRUE;
}

// exitCode starts at 0xFFFFFFFF, which matches none of the codes 0 to 4 that the tests expect, so
// a run that never reported a code fails. An empty visibleWindows means nothing was shown.
struct SilentRun {
    bool ended = false;
    DWORD exitCode = 0xFFFFFFFF;
    std::string visibleWindows;
};

// Runs Setup.exe of the package with the arguments and watches every top-level
// window of the process until it ends; a box left open would hold the run, so
// a run that does not end is ended after the timeout.
SilentRun RunWatched(const std::string& package, const std::string& arguments) {
    SilentRun run;
    driver::Process setup = driver::StartProgram(driver::JoinPath(package, "Setup.exe"), arguments, package);
    // If Setup cannot be started, the run stays not ended with its starting exit code, so
    // EXPECT_SILENT_END fails.
    if (!setup.handle) return run;
    WindowWatch watch = {setup.id, std::string()};
    DWORD start = GetTickCount();
    // Polls the windows every 5 ms until the process exits or kStartTimeoutMs passes. The unsigned
    // subtraction of tick counts stays correct across a wrap of GetTickCount.
    while (!driver::HasExited(setup) && GetTickCount() - start < driver::kStartTimeoutMs) {
        EnumWindows(NoteVisibleWindow, reinterpret_cast<LPARAM>(&watch));
        Sleep(5);
    }
    // A zero wait only collects the code of a process that has already exited. EndProcess then
    // ends one still running after the timeout and releases it.
    run.ended = driver::WaitForExit(setup, 0, &run.exitCode);
    driver::EndProcess(setup);
    run.visibleWindows = watch.seen;
    return run;
}

// Checks the three promises of a silent run together: it ended, it ended with the given code, and
// it showed no window. A visible window fails the check with the recorded class and caption lines.
#define EXPECT_SILENT_END(run, code)                                                       \
    do {                                                                                   \
        EXPECT_TRUE((run).ended) << "Setup did not end";                                   \
        EXPECT_EQ((run).exitCode, static_cast<DWORD>(code));                               \
        EXPECT_EQ((run).visibleWindows, "") << "windows of the silent run became visible"; \
    } while (0)

// Splits on LF and drops a trailing CR, so CRLF and LF text give the same lines. A last line
// without a newline is kept, and no empty line is added after a final newline.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The log's lines after its three header lines.
std::vector<std::string> LoggedLines(const std::string& logFile) {
    std::vector<std::string> lines = Lines(driver::ReadTextFile(logFile));
    // A text with fewer than three lines gives an empty list.
    if (lines.size() < 3) return {};
    return std::vector<std::string>(lines.begin() + 3, lines.end());
}

TEST(Unattended, DefaultsInstallWhatTheAutomaticModeWouldWithTheLog) {
    const char kDest[] = "C:\\Program Files\\Vst\\SilentDemo";
    std::string package = MakePackage("defaults", DemoScript("Silent Demo", "~v\\~b", "~z=0\r\n~u=0\r\n"),
                                      {{"readme.txt", "Read me first.\r\n"}, {"notes.txt", "Notes.\r\n"}});
    std::string logFile = driver::JoinPath(package, "setup.log");
    // The lower-case /s is expected to act like /S. The bare /LOG= name is looked for in the
    // package folder, which is the working folder that RunWatched gives Setup.
    SilentRun run = RunWatched(package, "/s /LOG=setup.log");
    EXPECT_SILENT_END(run, 0);

    EXPECT_EQ(driver::ReadTextFile(std::string(kDest) + "\\readme.txt"), "Read me first.\r\n");
    EXPECT_TRUE(driver::FileExists(std::string(kDest) + "\\notes.txt"));
    // The group box ticked, "~d=1" ticked, "~s=h" and "~m=0" not: as "AUTO" ticks them.
    std::string group = SpecialFolder(CSIDL_PROGRAMS) + "\\Silent Demo\\Read Me.lnk";
    EXPECT_EQ(LinkTarget(group), std::string(kDest) + "\\readme.txt") << group;
    EXPECT_TRUE(driver::FileExists(SpecialFolder(CSIDL_DESKTOPDIRECTORY) + "\\Read Me.lnk"));
    EXPECT_FALSE(driver::FileExists(SpecialFolder(CSIDL_STARTUP) + "\\Read Me.lnk"));
    EXPECT_FALSE(driver::FileExists(SpecialFolder(CSIDL_STARTMENU) + "\\Read Me.lnk"));
    std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Silent Demo";
    // The parent of the destination, as every install registers it.
    EXPECT_EQ(ReadRegistry(HKEY_LOCAL_MACHINE, key, "LastInstallPath"), "C:\\Program Files\\Vst");
    EXPECT_TRUE(driver::FileExists(std::string(kDest) + "\\Silent Demo.uns"));

    std::vector<std::string> header = Lines(driver::ReadTextFile(logFile));
    ASSERT_GE(header.size(), 3u);
    // The first header line is checked only for its prefix, since the rest of it varies with the
    // start time. The second and third lines must echo Setup's path and the exact arguments.
    EXPECT_EQ(header[0].rfind("Setup started 20", 0), 0u) << header[0];
    EXPECT_EQ(header[1], "Installer: " + driver::JoinPath(package, "Setup.exe"));
    EXPECT_EQ(header[2], "Arguments: /s /LOG=setup.log");
    // The lines after the header must be the three step names, a line of one blank and the success
    // message, in that order.
    EXPECT_EQ(LoggedLines(logFile),
              (std::vector<std::string>{"Copy Program Files", "Make Program Group", "Set Registry Entries", " ",
                                        "Setup successfully completed..."}));
}

TEST(Unattended, DestinationTakesTheRestOfTheLineWithOrWithoutQuotes) {
    std::string package = MakePackage("destination",
                                      DemoScript("Dest Demo", "C:\\Out\\Script Choice", "~z=1\r\n~u=1\r\n"),
                                      {{"readme.txt", "Read me.\r\n"}});
    // Three spellings must each install into the named folder: a bare value with blanks, a quoted
    // value, and a quoted whole switch.
    const struct {
        const char* arguments;
        const char* folder;
    } cases[] = {
        {"/S /D=C:\\Out\\My Apps\\Plain Blanks", "C:\\Out\\My Apps\\Plain Blanks"},
        {"/S /D=\"C:\\Out\\My Apps\\Quoted Value\"", "C:\\Out\\My Apps\\Quoted Value"},
        {"/S \"/D=C:\\Out\\My Apps\\Quoted Switch\"", "C:\\Out\\My Apps\\Quoted Switch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        SilentRun run = RunWatched(package, c.arguments);
        EXPECT_SILENT_END(run, 0);
        EXPECT_EQ(driver::ReadTextFile(std::string(c.folder) + "\\readme.txt"), "Read me.\r\n");
    }
    // After all three runs, the script's own folder must still lack the file, which shows that /D=
    // replaced it each time.
    EXPECT_FALSE(driver::FileExists("C:\\Out\\Script Choice\\readme.txt"));
}

TEST(Unattended, FailedCopyEndsWithOneAndLogsItsErrorLines) {
    // Held without sharing, the destination cannot be replaced (error 32).
    HANDLE held = HoldReadme("C:\\Out\\Held");
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::string package = MakePackage("failed", DemoScript("Held", "C:\\Out\\Held", "~z=1\r\n~u=1\r\n"),
                                      {{"readme.txt", "Read me.\r\n"}, {"notes.txt", "Notes.\r\n"}});
    // The log's path contains a blank, so the whole switch is quoted.
    SilentRun run = RunWatched(package, "/S \"/LOG=C:\\Out\\Held Logs.txt\"");
    // The handle is released only after the run has ended, so the copy of readme.txt fails during
    // the run.
    CloseHandle(held);
    EXPECT_SILENT_END(run, 1);
    EXPECT_TRUE(driver::FileExists("C:\\Out\\Held\\notes.txt")) << "the run goes on past a failure";
    std::vector<std::string> lines = LoggedLines("C:\\Out\\Held Logs.txt");
    // Exactly four lines are expected. The error naming readme.txt comes before the step line,
    // followed by the blank line and the error message, alongside exit code 1.
    ASSERT_EQ(lines.size(), 4u) << driver::ReadTextFile("C:\\Out\\Held Logs.txt");
    EXPECT_EQ(lines[0].rfind("ERROR: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("readme.txt"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "Copy Program Files");
    EXPECT_EQ(lines[2], " ");
    EXPECT_EQ(lines[3], "Setup completed with errors.");
}

TEST(Unattended, TheLogOfAWizardRunHoldsThePagesLines) {
    HANDLE held = HoldReadme("C:\\Out\\Shown");
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::string package = MakePackage("wizard-log", DemoScript("Shown", "C:\\Out\\Shown", "~z=0\r\n~u=0\r\n"),
                                      {{"readme.txt", "Read me.\r\n"}, {"notes.txt", "Notes.\r\n"}});
    Session s;
    std::string why;
    // Without /S the wizard opens, and the log switch still records the page's lines; "AUTO"
    // follows it on the same command line.
    ASSERT_TRUE(Start(s, package, "/LOG=wizard.log AUTO", &why)) << why;
    WaitForPage(s, kReady);
    auto c = Press(s, kNext, kCompleted);
    // The held file is released only once the completed page is up, after the copy has already
    // failed.
    CloseHandle(held);
    const driver::Control* box = VisibleControl(c, kSharedId);
    ASSERT_NE(box, nullptr) << Describe(c);
    driver::ClickControl(s.window, kOk);
    EXPECT_TRUE(WaitForEnd(s));
    EXPECT_EQ(s.exitCode, 1u);
    Stop(s);
    // The box shows the page's opening "Copying..." and an empty line, then what the run added.
    std::vector<std::string> shown = Lines(box->text);
    ASSERT_GT(shown.size(), 2u) << box->text;
    std::vector<std::string> logged = LoggedLines(driver::JoinPath(package, "wizard.log"));
    // The log must equal the box's lines minus the first two. For example, a box of "Copying...",
    // "", "ERROR: ...", "Setup completed with errors." logs from the "ERROR: " line on.
    EXPECT_EQ(logged, std::vector<std::string>(shown.begin() + 2, shown.end())) << box->text;
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.front().rfind("ERROR: ", 0), 0u) << logged.front();
    EXPECT_EQ(logged.back(), "Setup completed with errors.");
}

TEST(Unattended, WithoutAScriptNothingIsInstalledAndNoBoxAppears) {
    // The scratch folder holds only Setup.exe and no script. The silent run must end with 4 and
    // log only the missing-script line, without showing a window.
    std::string package = driver::ScratchFolder("no-script");
    ASSERT_TRUE(driver::CopyFileTo(driver::SetupExePath(), driver::JoinPath(package, "Setup.exe")));
    SilentRun run = RunWatched(package, "/S /LOG=setup.log");
    EXPECT_SILENT_END(run, 4);
    EXPECT_EQ(LoggedLines(driver::JoinPath(package, "setup.log")),
              std::vector<std::string>{"Setup Error: Missing Setup ISU file"});
}

TEST(Unattended, ASecondCopyWhileOneIsOpenInstallsNothing) {
    std::string package = MakePackage("second", DemoScript("Second", "C:\\Out\\Second", "~z=1\r\n~u=1\r\n"),
                                      {{"readme.txt", "Read me.\r\n"}});
    Session first;
    std::string why;
    // The first copy starts in wizard mode and stays open. The silent second copy must end with 3
    // and install nothing while the first keeps running; the first is then closed by answering
    // yes.
    ASSERT_TRUE(Start(first, package, "", &why)) << why;
    SilentRun run = RunWatched(package, "/S");
    EXPECT_SILENT_END(run, 3);
    EXPECT_FALSE(driver::FileExists("C:\\Out\\Second\\readme.txt"));
    EXPECT_FALSE(driver::HasExited(first.process));
    EXPECT_TRUE(driver::CloseAnsweringYes(first.window, first.process.id, driver::kStepTimeoutMs));
    EXPECT_TRUE(WaitForEnd(first));
    Stop(first);
}

TEST(Unattended, TheInstalledProgramIsNotStarted) {
    std::string script = DemoScript("Launch", "C:\\Out\\Launch", "~z=1\r\n~u=1\r\n~y=i\r\n");
    // Replaces the 8 characters of "*.txt=~a" so that Probe.exe is copied to ~a ahead of the text
    // files. The script also carries ~y=i in its options.
    script.replace(script.find("*.txt=~a"), 8, "Probe.exe=~a\r\n*.txt=~a");
    std::string package = MakePackage("launch", script, {{"readme.txt", "Read me.\r\n"}});
    ASSERT_TRUE(driver::CopyFileTo(driver::WindowsPath(LAUNCH_PROBE_EXE), driver::JoinPath(package, "Probe.exe")));
    SilentRun run = RunWatched(package, "/S");
    EXPECT_SILENT_END(run, 0);
    ASSERT_TRUE(driver::FileExists("C:\\Out\\Launch\\Probe.exe"));
    // The interactive test sees the probe's record within seconds; give it as long.
    Sleep(5000);
    // The probe's record file must not appear after the silent run.
    EXPECT_FALSE(driver::FileExists("C:\\Out\\Launch\\launched.txt"));
}

TEST(Unattended, DestinationWithoutSilentOpensTheWizardWithTheFolderInTheField) {
    std::string package = MakePackage("wizard", DemoScript("Typed", "C:\\Out\\Script Choice", "~z=1\r\n~u=1\r\n"),
                                      {{"readme.txt", "Read me.\r\n"}});
    Session s;
    std::string why;
    // /D= without /S must fill the destination field while the welcome page is still up, and the
    // destination page must show the same folder. Closing with yes ends with exit code 0.
    ASSERT_TRUE(Start(s, package, "/D=C:\\Out\\Typed Folder", &why)) << why;
    auto c = WaitForPage(s, kWelcome);
    EXPECT_EQ(PageShown(c), kWelcome) << Describe(c);
    EXPECT_EQ(TextOf(c, kDestinationField), "C:\\Out\\Typed Folder") << "the field, not yet shown";
    c = Press(s, kNext, kDestination);
    ASSERT_EQ(PageShown(c), kDestination) << Describe(c);
    EXPECT_EQ(TextOf(c, kDestinationField), "C:\\Out\\Typed Folder");
    EXPECT_TRUE(driver::CloseAnsweringYes(s.window, s.process.id, driver::kStepTimeoutMs));
    EXPECT_TRUE(WaitForEnd(s));
    EXPECT_EQ(s.exitCode, 0u);
    Stop(s);
}

}  // namespace
