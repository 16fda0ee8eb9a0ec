// The window at 150 % and 200 %: Wine takes the density from the registry when
// a process starts, so each case sets it and starts Setup afresh. The places
// are the 96-dpi layout's, scaled and rounded as MulDiv rounds.
#include <gtest/gtest.h>

#include <string>

#include "driver.h"
#include "state/ids_and_texts.h"

using namespace driver;

namespace {

void SetLogPixels(DWORD dpi) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
    RegCloseKey(key);
}

// Closes the window and ends the process however the test ends, so that the
// tests after it find no copy running.
struct Running {
    Process setup;
    HWND window = nullptr;
    ~Running() {
        if (window) CloseAnsweringYes(window, setup.id, kStepTimeoutMs);
        DWORD code = 0;
        WaitForExit(setup, kStepTimeoutMs, &code);
        EndProcess(setup);
    }
};

struct Place {
    int id;
    const char* className;
    int x, y, width, height;  // at 96 dpi
};

TEST(SetupDpi, WindowAndControlsScaleFromThe96DpiLayout) {
    // The controls of page 1 and, hidden there, of the pages after it.
    const Place places[] = {
        {kBackButtonId, "Button", 320, 244, 60, 24},   {kNextButtonId, "Button", 390, 244, 60, 24},
        {kCancelButtonId, "Button", 460, 244, 60, 24}, {kSharedBoxId, "Edit", 16, 54, 502, 173},
        {kDestinationFieldId, "Edit", 98, 168, 320, 20}, {kBrowseButtonId, "Button", 460, 166, 60, 24},
        {kProgramFolderFieldId, "Edit", 132, 90, 180, 20}, {kGroupBoxId, "Button", 320, 93, 160, 16},
        {kProgramsMenuIconId, "Button", 320, 210, 160, 16},
    };
    std::string package = ScratchFolder("dpi-package");
    ASSERT_TRUE(CopyFileTo(SetupExePath(), JoinPath(package, "Setup.exe")));
    ASSERT_TRUE(CopyFileTo(FixturePath("Setup.isu"), JoinPath(package, "Setup.isu")));
    for (int dpi : {144, 192}) {
        SCOPED_TRACE(dpi);
        SetLogPixels(dpi);
        Running run;
        run.setup = StartProgram(JoinPath(package, "Setup.exe"), "", package);
        HWND window = run.window = WaitForWindow("MorvelSetup", run.setup.id, kStartTimeoutMs);
        ASSERT_NE(window, nullptr) << "no main window";
        RECT box;
        GetWindowRect(window, &box);
        EXPECT_EQ(box.right - box.left, MulDiv(540, dpi, 96));
        EXPECT_EQ(box.bottom - box.top, MulDiv(300, dpi, 96));
        std::vector<driver::Control> controls =
            WaitForControls(window, kStepTimeoutMs, [](const std::vector<driver::Control>& c) { return c.size() >= 14; });
        for (const Place& p : places) {
            const driver::Control* c = nullptr;
            for (const driver::Control& k : controls)
                if (!c && k.id == p.id && _stricmp(k.className.c_str(), p.className) == 0) c = &k;
            ASSERT_NE(c, nullptr) << p.id << "\n" << DescribeControls(controls);
            EXPECT_EQ(c->rect.left, MulDiv(p.x, dpi, 96)) << p.id;
            EXPECT_EQ(c->rect.top, MulDiv(p.y, dpi, 96)) << p.id;
            EXPECT_EQ(c->rect.right - c->rect.left, MulDiv(p.width, dpi, 96)) << p.id;
            EXPECT_EQ(c->rect.bottom - c->rect.top, MulDiv(p.height, dpi, 96)) << p.id;
        }
        Sleep(500);  // the first paint, for the picture
        SaveScreenshot(window, "page1-" + std::to_string(dpi));
    }
    SetLogPixels(96);
}

}  // namespace
