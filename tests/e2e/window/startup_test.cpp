#include <gtest/gtest.h>

#include <sstream>

#include "driver.h"
#include "tools/isutool/cli.h"

using namespace driver;

namespace {

const char kScript[] =
    "[AppName]\r\n~n=Packed Demo\r\n~b=Demo\r\n\r\n"
    "[Paths]\r\n~a=~p\r\n~i=Demo\r\n\r\n"
    "[Options]\r\n~z=1\r\n~u=1\r\n\r\n"
    "[0]\r\nWelcome to the packed demo.\r\n";

// Waits for the main window of the process; a message box on the way fails.
HWND WaitForSetupWindow(const Process& setup) {
    DWORD start = GetTickCount();
    while (!HasExited(setup) && GetTickCount() - start < kStartTimeoutMs) {
        if (HWND window = FindTopWindow("MorvelSetup", setup.id)) return window;
        if (HWND box = FindTopWindow("#32770", setup.id)) {
            ADD_FAILURE() << "unexpected box \"" << DialogCaption(box) << "\": " << DialogMessage(box);
            PressDialogButton(box, IDOK);
        }
        Sleep(50);
    }
    return nullptr;
}

// The caption as the window manager stores it: no message to a program that
// may still be busy painting its first page.
std::string Caption(HWND window) {
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

DWORD CloseAndWait(Process& setup, HWND window) {
    EXPECT_TRUE(CloseAnsweringYes(window, setup.id, kStartTimeoutMs)) << "window did not close";
    DWORD exitCode = 1234;
    EXPECT_TRUE(WaitForExit(setup, kStartTimeoutMs, &exitCode)) << "window did not close";
    EndProcess(setup);
    return exitCode;
}

TEST(Startup, PackedInstallerExtractsReadsAndDeletesItsScript) {
    std::string package = ScratchFolder("packed");
    std::string scriptFile = JoinPath(package, "script.isu");
    std::string setupExe = JoinPath(package, "Setup.exe");
    std::string extracted = JoinPath(package, "Install.isu");
    ASSERT_TRUE(WriteTextFile(scriptFile, kScript));
    std::ostringstream out, err;
    ASSERT_EQ(IsutoolMain({"pack", SetupExePath(), scriptFile, setupExe}, out, err), 0) << err.str();
    DeleteFileA(scriptFile.c_str());

    Process first = StartProgram(setupExe, "", package);
    ASSERT_NE(first.handle, nullptr);
    HWND window = WaitForSetupWindow(first);
    ASSERT_NE(window, nullptr) << "no window";
    EXPECT_EQ(Caption(window), "Packed Demo Setup");
    // The packer ends the script with a Ctrl-Z, where the reader stops.
    EXPECT_EQ(ReadTextFile(extracted), std::string(kScript) + "\x1a");

    // A second copy rewrites the script, defers to the first window, and takes
    // "Install.isu" with it when it ends.
    Process second = StartProgram(setupExe, "", package);
    DWORD secondCode = 1234;
    EXPECT_TRUE(WaitForExit(second, kStartTimeoutMs, &secondCode));
    EndProcess(second);
    EXPECT_EQ(secondCode, 0u);
    EXPECT_FALSE(FileExists(extracted));
    EXPECT_FALSE(HasExited(first));

    EXPECT_EQ(CloseAndWait(first, window), 0u);
    EXPECT_FALSE(FileExists(extracted));
}

TEST(Startup, WithoutAnyScriptTheErrorBoxComesFirst) {
    std::string package = ScratchFolder("empty");
    std::string setupExe = JoinPath(package, "Setup.exe");
    ASSERT_TRUE(CopyFileTo(SetupExePath(), setupExe));

    Process setup = StartProgram(setupExe, "AUTO", package);
    ASSERT_NE(setup.handle, nullptr);
    HWND box = WaitForDialog(setup.id, kStartTimeoutMs);
    ASSERT_NE(box, nullptr) << "no error box";
    EXPECT_EQ(DialogCaption(box), "Setup Error");
    EXPECT_NE(DialogMessage(box).find("Missing Setup ISU file"), std::string::npos) << DialogMessage(box);
    EXPECT_EQ(FindTopWindow("MorvelSetup", setup.id), nullptr);  // no window before the box is closed
    PressDialogButton(box, IDOK);
    ASSERT_TRUE(WaitForWindowGone(box, kStepTimeoutMs));

    HWND window = WaitForSetupWindow(setup);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Caption(window), " Setup");
    EXPECT_EQ(CloseAndWait(setup, window), 0u);
}

}  // namespace
