// The window at 150 % and 200 %: Wine takes the density from the registry when
// a process starts, so each case sets it and starts Setup afresh. The places
// are the 96-dpi layout's, scaled and rounded as MulDiv rounds. A move to a
// screen of another density is the system's WM_DPICHANGED, which Wine never
// sends on a single screen: the driver sends it as Windows would.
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

std::string CopyPackage() {
    std::string package = ScratchFolder("dpi-package");
    EXPECT_TRUE(CopyFileTo(SetupExePath(), JoinPath(package, "Setup.exe")));
    EXPECT_TRUE(CopyFileTo(FixturePath("Setup.isu"), JoinPath(package, "Setup.isu")));
    return package;
}

HWND StartAt(Running& run, const std::string& package) {
    run.setup = StartProgram(JoinPath(package, "Setup.exe"), "", package);
    return run.window = WaitForWindow("MorvelSetup", run.setup.id, kStartTimeoutMs);
}

struct Place {
    int id;
    const char* className;
    int x, y, width, height;  // at 96 dpi
};

// The window's outer size and the controls of page 1 and, hidden there, of
// the pages after it, at their 96-dpi places scaled to dpi.
void ExpectScaledLayout(HWND window, int dpi) {
    const Place places[] = {
        {kBackButtonId, "Button", 320, 244, 60, 24},   {kNextButtonId, "Button", 390, 244, 60, 24},
        {kCancelButtonId, "Button", 460, 244, 60, 24}, {kSharedBoxId, "Edit", 16, 54, 502, 173},
        {kDestinationFieldId, "Edit", 98, 168, 320, 20}, {kBrowseButtonId, "Button", 460, 166, 60, 24},
        {kProgramFolderFieldId, "Edit", 132, 90, 180, 20}, {kGroupBoxId, "Button", 320, 93, 160, 16},
        {kProgramsMenuIconId, "Button", 320, 210, 160, 16},
    };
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
}

// The texts of the page as the screen shows them: no check box's text runs
// to its right edge (cut off there), and, with every control hidden and the
// page painted again, no painted text lies where a control stood (a label
// wider than its room, a paragraph wrapped to one more line than at 96 dpi).
// A control the page shows again at every paint (the welcome text box) is
// left out. The controls come back after.
void ExpectTextsClearOfControls(HWND window, const std::string& page) {
    SCOPED_TRACE(page);
    Sleep(500);  // the page's first paint
    SaveScreenshot(window, page);
    std::vector<driver::Control> shown;
    for (const driver::Control& c : ListControls(window))
        if (c.visible) shown.push_back(c);
    ASSERT_FALSE(shown.empty());
    for (const driver::Control& c : shown) {
        if (_stricmp(c.className.c_str(), "Button") != 0 || (c.style & BS_TYPEMASK) != BS_AUTOCHECKBOX) continue;
        RECT edge = {c.rect.right - 2, c.rect.top, c.rect.right, c.rect.bottom};
        EXPECT_EQ(InkPixels(window, edge), 0) << "the text of check box " << c.id << " is cut off";
    }
    for (const driver::Control& c : shown) ShowWindow(c.handle, SW_HIDE);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // Wine hands the painted surface to the screen a moment later: the bare
    // page is awaited for a while before the places are judged.
    auto inkWhereHidden = [&] {
        int ink = 0;
        for (const driver::Control& c : shown)
            if (!IsWindowVisible(c.handle)) ink += InkPixels(window, c.rect) != 0;
        return ink;
    };
    for (DWORD start = GetTickCount(); inkWhereHidden() != 0 && GetTickCount() - start < 3000;) Sleep(100);
    SaveScreenshot(window, page + "-bare");
    for (const driver::Control& c : shown) {
        if (IsWindowVisible(c.handle)) continue;
        EXPECT_EQ(InkPixels(window, c.rect), 0) << "painted text where control " << c.id << " (" << c.className
                                                << ") stands";
    }
    for (const driver::Control& c : shown) ShowWindow(c.handle, SW_SHOWNA);
}

// Presses Next and waits until the field of the next page shows.
bool NextPage(HWND window, int fieldId) {
    if (!ClickControl(window, kNextButtonId)) return false;
    std::vector<driver::Control> controls = WaitForControls(window, kStepTimeoutMs, [fieldId](const auto& c) {
        const driver::Control* field = FindControl(c, fieldId);
        return field && field->visible;
    });
    const driver::Control* field = FindControl(controls, fieldId);
    return field && field->visible;
}

// The width of the ink of a button's label: its font's size, which another
// process cannot ask for (Wine answers WM_GETFONT across processes with
// none). Inside the frame, which is as dark as the text; waits for the
// button's paint.
int LabelWidth(HWND window, int id) {
    RECT r;
    HWND button = GetDlgItem(window, id);
    GetWindowRect(button, &r);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    InflateRect(&r, -4, -4);
    RECT ink = {};
    for (DWORD start = GetTickCount(); GetTickCount() - start < kStepTimeoutMs; Sleep(100))
        if (InkPixels(window, r, &ink) > 0) break;
    return ink.right - ink.left;
}

TEST(SetupDpi, WindowControlsAndTextsScaleFromThe96DpiLayout) {
    std::string package = CopyPackage();
    for (int dpi : {144, 192}) {
        SCOPED_TRACE(dpi);
        SetLogPixels(dpi);
        Running run;
        HWND window = StartAt(run, package);
        ASSERT_NE(window, nullptr) << "no main window";
        ExpectScaledLayout(window, dpi);
        std::string suffix = "-" + std::to_string(dpi);
        ExpectTextsClearOfControls(window, "page1" + suffix);
        ASSERT_TRUE(NextPage(window, kDestinationFieldId));
        ExpectTextsClearOfControls(window, "page2" + suffix);
        ASSERT_TRUE(NextPage(window, kProgramFolderFieldId));
        ExpectTextsClearOfControls(window, "page3" + suffix);
    }
    SetLogPixels(96);
}

TEST(SetupDpi, ADensityChangeLaysEverythingOutAgain) {
    std::string package = CopyPackage();
    SetLogPixels(144);
    Running run;
    HWND window = StartAt(run, package);
    SetLogPixels(96);
    ASSERT_NE(window, nullptr) << "no main window";
    ExpectScaledLayout(window, 144);
    ASSERT_TRUE(NextPage(window, kDestinationFieldId));
    int oldDpi = 144;
    int oldLabel = LabelWidth(window, kCancelButtonId);
    ASSERT_GT(oldLabel, 0);
    // The suggested rectangle lies in Setup's memory, as the system's would:
    // a pointer of this process would mean nothing there.
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, run.setup.id);
    ASSERT_NE(process, nullptr);
    void* remote = VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    ASSERT_NE(remote, nullptr);
    for (int dpi : {192, 96}) {
        SCOPED_TRACE(dpi);
        RECT now;
        GetWindowRect(window, &now);
        // Where Windows would put it: the new size, its corner a little off
        // the old one, so that taking the suggestion shows.
        RECT suggested = {now.left + 8, now.top + 6, now.left + 8 + MulDiv(540, dpi, 96),
                          now.top + 6 + MulDiv(300, dpi, 96)};
        ASSERT_TRUE(WriteProcessMemory(process, remote, &suggested, sizeof suggested, nullptr));
        DWORD_PTR ignored = 0;
        ASSERT_TRUE(SendMessageTimeoutA(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(remote),
                                        SMTO_ABORTIFHUNG, kStepTimeoutMs, &ignored));
        RECT box;
        GetWindowRect(window, &box);
        EXPECT_EQ(box.left, suggested.left);
        EXPECT_EQ(box.top, suggested.top);
        ExpectScaledLayout(window, dpi);
        int label = LabelWidth(window, kCancelButtonId);
        int expected = MulDiv(oldLabel, dpi, oldDpi);
        EXPECT_NEAR(label, expected, expected / 5) << "the controls' font is not the new density's";
        ExpectTextsClearOfControls(window, "page2-changed-to-" + std::to_string(dpi));
        oldDpi = dpi;
        oldLabel = label;
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
}

}  // namespace
