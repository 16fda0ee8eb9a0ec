// Setup starts from a package folder and either ends by itself or opens its
// window, which then closes cleanly on WM_CLOSE and a confirmed cancel question.
#include <gtest/gtest.h>

#include "driver.h"

using namespace driver;

TEST(Smoke, StartsAndClosesWithExitCodeZero) {
    std::string package = ScratchFolder("package");
    ASSERT_TRUE(CopyFileTo(SetupExePath(), JoinPath(package, "Setup.exe"))) << SetupExePath();
    ASSERT_TRUE(CopyFileTo(FixturePath("smoke.isu"), JoinPath(package, "Setup.isu")));

    Process setup = StartProgram(JoinPath(package, "Setup.exe"), "", package);
    ASSERT_NE(setup.handle, nullptr) << "CreateProcess failed: " << GetLastError();

    HWND window = nullptr;
    HWND message = nullptr;
    DWORD start = GetTickCount();
    while (!HasExited(setup) && !window && !message && GetTickCount() - start < kStartTimeoutMs) {
        window = FindTopWindow("MorvelSetup", setup.id);
        message = FindTopWindow("#32770", setup.id);
        Sleep(50);
    }
    if (message) {
        ADD_FAILURE() << "Setup showed \"" << DialogCaption(message) << "\": " << DialogMessage(message);
        SaveScreenshot(message, "message");
        PressDialogButton(message, IDOK);
    }
    if (window) {
        // Let the first paint finish so the picture shows the page.
        Sleep(1000);
        EXPECT_TRUE(SaveScreenshot(window, "window"));
        EXPECT_TRUE(CloseAnsweringYes(window, setup.id, kStartTimeoutMs)) << "window did not close";
    }
    DWORD exitCode = 1234;
    bool ended = WaitForExit(setup, kStartTimeoutMs, &exitCode);
    EndProcess(setup);
    ASSERT_TRUE(ended) << (window ? "window did not close" : "neither a window nor an exit");
    EXPECT_EQ(exitCode, 0u);
}
