// How a run ends: the launch option starts the installed program; a copy that
// fails leaves its ERROR lines in view, an honest title and exit code 1.
#include <gtest/gtest.h>

#include "wizard_session.h"

using namespace wizard;

namespace {

TEST(WizardOutcomes, LaunchOptionClosesTheWindowAndStartsTheProgram) {
    std::string script = DemoScript("Launch", "C:\\Out\\Launch", "~z=1\r\n~u=1\r\n~y=i\r\n");
    // The program to start must be the first [Files] entry.
    script.replace(script.find("*.txt=~a"), 8, "Probe.exe=~a\r\n*.txt=~a");
    std::string package = MakePackage("launch", script, {{"readme.txt", "Read me.\r\n"}});
    ASSERT_TRUE(driver::CopyFileTo(driver::WindowsPath(LAUNCH_PROBE_EXE), driver::JoinPath(package, "Probe.exe")));
    Session s;
    std::string why;
    ASSERT_TRUE(Start(s, package, "AUTO", &why)) << why;
    WaitForPage(s, kReady);
    driver::ClickControl(s.window, kNext);
    EXPECT_TRUE(WaitForEnd(s, driver::kStartTimeoutMs)) << "the window stayed after the launch";
    EXPECT_EQ(s.exitCode, 0u);
    Stop(s);

    std::string record;
    DWORD start = GetTickCount();
    while (record.empty() && GetTickCount() - start < driver::kStartTimeoutMs) {
        Sleep(200);
        record = driver::ReadTextFile("C:\\Out\\Launch\\launched.txt");
    }
    ASSERT_FALSE(record.empty()) << "the installed program was not started";
    EXPECT_EQ(record.substr(0, record.find("\r\n")), "C:\\Out\\Launch");
    std::string installer = driver::JoinPath(package, "Setup.exe");
    EXPECT_NE(record.find(" -i \"-s" + installer + "\""), std::string::npos) << record;
}

TEST(WizardOutcomes, FailedCopyShowsErrorLinesAndEndsWithExitCodeOne) {
    // Held without sharing, the destination cannot be replaced.
    HANDLE held = HoldReadme("C:\\Out\\Fail");
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    std::string package = MakePackage("fail", DemoScript("Fail", "C:\\Out\\Fail", "~z=0\r\n~u=1\r\n"),
                                      {{"readme.txt", "Read me.\r\n"}, {"notes.txt", "Notes.\r\n"}});
    Session s;
    std::string why;
    ASSERT_TRUE(Start(s, package, "AUTO", &why)) << why;
    WaitForPage(s, kReady);
    auto c = Press(s, kNext, kCompleted);
    Snapshot(s, "failed-copy-completed");
    ASSERT_EQ(PageShown(c), kCompleted) << Describe(c);
    const driver::Control* log = VisibleControl(c, kSharedId);
    ASSERT_NE(log, nullptr) << "the run's log is not in view\n" << Describe(c);
    EXPECT_NE(log->text.find("ERROR: "), std::string::npos) << log->text;
    EXPECT_NE(log->text.find("readme.txt"), std::string::npos) << log->text;
    EXPECT_NE(log->text.find("Setup completed with errors."), std::string::npos) << log->text;
    EXPECT_EQ(log->text.find("Setup successfully completed..."), std::string::npos) << log->text;
    EXPECT_TRUE(driver::FileExists("C:\\Out\\Fail\\notes.txt")) << "the run goes on past a failure";

    // The page is set up once: after a repaint the focus stays where the
    // user put it, in the log, and the box is not hidden and shown again.
    driver::PressKey(s.window, VK_TAB);
    DWORD start = GetTickCount();
    while (driver::FocusedControl(s.window) != log->handle && GetTickCount() - start < driver::kStepTimeoutMs) Sleep(50);
    EXPECT_EQ(driver::FocusedControl(s.window), log->handle) << "Tab did not reach the log";
    RedrawWindow(s.window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    Sleep(1500);
    EXPECT_EQ(driver::FocusedControl(s.window), log->handle) << "a repaint moved the focus";

    driver::ClickControl(s.window, kOk);
    EXPECT_TRUE(WaitForEnd(s));
    EXPECT_EQ(s.exitCode, 1u) << "a crash also ends with a code other than 0";
    Stop(s);
    CloseHandle(held);
}

// The spinner label beside the footer stays up for the whole run, repaints of
// the copying page included.
TEST(WizardOutcomes, SpinnerLabelStaysVisibleThroughRepaints) {
    std::vector<PackageFile> files;
    for (int k = 0; k < 400; ++k) files.push_back({"f" + std::to_string(k) + ".txt", std::string(4096, 'x')});
    std::string package = MakePackage("spin", DemoScript("Spin", "C:\\Out\\Spin", "~z=1\r\n~u=1\r\n"), files);
    Session s;
    std::string why;
    ASSERT_TRUE(Start(s, package, "AUTO", &why)) << why;
    WaitForPage(s, kReady);
    driver::ClickControl(s.window, kNext);
    int seenVisible = 0, seenHidden = 0;
    DWORD start = GetTickCount();
    while (GetTickCount() - start < driver::kStartTimeoutMs) {
        auto c = Controls(s);
        if (PageShown(c) == kCompleted) break;
        for (const driver::Control& control : c) {
            if (_stricmp(control.className.c_str(), "Static") != 0) continue;
            ++(control.visible ? seenVisible : seenHidden);
            RedrawWindow(s.window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
        }
        Sleep(20);
    }
    EXPECT_GT(seenVisible, 0) << "the run ended before the label was seen";
    EXPECT_EQ(seenHidden, 0) << "seen visible " << seenVisible << " times";
    Stop(s);
}

}  // namespace
