// The main window of the real Setup.exe as another program sees it: frame,
// controls on the first page, keyboard handling, the refusal of a log-off,
// and a second copy handing over to the first. One Setup runs for the whole
// suite, as a user would keep it open; the tests run in order on it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "driver.h"
#include "state/ids_and_texts.h"

using namespace driver;

namespace {

// Shared by every test of the suite: SetUpTestSuite fills them once, TearDownTestSuite ends the
// process, and a null window makes each test skip.
Process setup;
HWND window = nullptr;

// Several controls share kSharedBoxId (see FirstPageShowsOnlyItsControlsInTabOrder), so for that
// id GetDlgItem picks only one of them.
HWND Control(int id) { return GetDlgItem(window, id); }

bool IsShown(int id) {
    HWND control = Control(id);
    return control && IsWindowVisible(control);
}

// Tabs until the control has the focus; false if it never gets it.
bool TabTo(int id) {
    // Looks before each press, so a control that already has the focus costs no key; the 300 ms
    // let the focus move. The check after the loop covers the last press.
    for (int i = 0; i < 12; ++i) {
        if (FocusedControl(window) == Control(id)) return true;
        PressKey(window, VK_TAB);
        Sleep(300);
    }
    return FocusedControl(window) == Control(id);
}

// Polls every 50 ms and gives up once more than timeoutMs has passed; the conditions passed in are
// captureless lambdas, which convert to this plain function pointer.
bool WaitUntil(bool (*done)(), DWORD timeoutMs) {
    DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(50);
    }
    return true;
}

// Builds an executable with the script text after the marker, so the copy's folder needs no
// Setup.isu of its own. False for an empty or unreadable source; otherwise the output stream's
// state after writing.
bool AppendScript(const std::string& exe, const std::string& to, const std::string& script) {
    std::ifstream in(exe, std::ios::binary);
    std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (image.empty()) return false;
    std::ofstream out(to, std::ios::binary);
    out << image << "==--Setup.isu==--" << script;
    return static_cast<bool>(out);
}

class SetupWindow : public ::testing::Test {
protected:
    // One package folder and one process serve the whole suite. The wait for the shared box lets
    // page 1 be built before the picture; its result is not checked, so the picture is taken
    // either way.
    static void SetUpTestSuite() {
        std::string package = ScratchFolder("package");
        ASSERT_TRUE(CopyFileTo(SetupExePath(), JoinPath(package, "Setup.exe")));
        ASSERT_TRUE(CopyFileTo(FixturePath("Setup.isu"), JoinPath(package, "Setup.isu")));
        setup = StartProgram(JoinPath(package, "Setup.exe"), "", package);
        ASSERT_NE(setup.handle, nullptr);
        window = WaitForWindow("MorvelSetup", setup.id, kStartTimeoutMs);
        ASSERT_NE(window, nullptr) << "no main window";
        WaitUntil([] { return IsShown(kSharedBoxId); }, kStepTimeoutMs);
        Sleep(500);  // let the first paint finish for the picture
        SaveScreenshot(window, "page1");
    }
    // Closes through the cancel question answered Yes, then waits and ends the process, so that no
    // copy outlives the suite.
    static void TearDownTestSuite() {
        if (window) driver::CloseAnsweringYes(window, setup.id, kStepTimeoutMs);
        DWORD code = 0;
        WaitForExit(setup, kStepTimeoutMs, &code);
        EndProcess(setup);
    }
    void SetUp() override {
        // An ASSERT failing in SetUpTestSuite only leaves that function, so a missing window shows
        // here as a null handle.
        if (!window) GTEST_SKIP() << "Setup did not open its window";
    }
};

TEST_F(SetupWindow, FrameClassAndPlace) {
    EXPECT_EQ(ClassName(window), "MorvelSetup");
    EXPECT_EQ(WindowText(window), "Window Test Setup");
    EXPECT_EQ(GetClassLongA(window, GCL_STYLE), static_cast<DWORD>(CS_NOCLOSE | CS_PARENTDC));
    LONG style = GetWindowLongA(window, GWL_STYLE);
    // Only the listed bits are compared: popup with caption and system menu, no sizing frame, no
    // minimize or maximize box.
    EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
              WS_POPUP | WS_CAPTION | WS_SYSMENU);
    RECT desktop, box;
    GetWindowRect(GetDesktopWindow(), &desktop);
    GetWindowRect(window, &box);
    EXPECT_EQ(box.right - box.left, 540);
    EXPECT_EQ(box.bottom - box.top, 300);
    // Centred with integer division: a 1024 x 768 desktop gives (1024 - 540) / 2 = 242 and (768 -
    // 300) / 2 = 234.
    EXPECT_EQ(box.left, (desktop.right - desktop.left - 540) / 2);
    EXPECT_EQ(box.top, (desktop.bottom - desktop.top - 300) / 2);
}

TEST_F(SetupWindow, FirstPageShowsOnlyItsControlsInTabOrder) {
    struct Row {
        int id;
        const char* className;
        bool visible;
    };
    // Creation order, which is the tab order.
    const Row rows[] = {
        {kBackButtonId, "Button", false},       {kNextButtonId, "Button", true},
        {kCancelButtonId, "Button", true},      {kSharedBoxId, "Edit", true},
        {kDestinationFieldId, "Edit", false},   {kBrowseButtonId, "Button", false},
        {kSharedBoxId, "ListBox", false},       {kProgramFolderFieldId, "Edit", false},
        {kGroupBoxId, "Button", false},         {kStartupIconId, "Button", false},
        {kDesktopIconId, "Button", false},      {kStartMenuIconId, "Button", false},
        {kProgramsMenuIconId, "Button", false}, {kSharedBoxId, "Edit", false},
    };
    std::vector<driver::Control> controls = ListControls(window);
    ASSERT_EQ(controls.size(), sizeof rows / sizeof rows[0]) << DescribeControls(controls);
    for (size_t i = 0; i < controls.size(); ++i) {
        EXPECT_EQ(controls[i].id, rows[i].id) << i;
        EXPECT_STRCASEEQ(controls[i].className.c_str(), rows[i].className) << i;
        EXPECT_EQ(controls[i].visible, rows[i].visible) << i << "\n" << DescribeControls(controls);
    }
    // rfind with position 0 tests that the text begins with the welcome line; controls[3] is the
    // visible Edit of the first page.
    EXPECT_EQ(controls[3].text.rfind("Welcome text of the window test.", 0), 0u) << controls[3].text;
    EXPECT_EQ(FocusedControl(window), Control(kNextButtonId)) << "Next has the focus";
}

TEST_F(SetupWindow, DestinationFieldTabMovesOnEnterClicksNextEscapeStays) {
    // The tests share one window in order: this one leaves page 3 showing for the key presses of
    // the tests after it.
    ClickControl(window, kNextButtonId);
    ASSERT_TRUE(WaitUntil([] { return IsShown(kDestinationFieldId); }, kStepTimeoutMs)) << "page 2 did not open";
    Sleep(500);
    SaveScreenshot(window, "page2");
    std::string destination = WindowText(Control(kDestinationFieldId));

    ASSERT_TRUE(TabTo(kDestinationFieldId));
    PressKey(window, VK_TAB);
    Sleep(500);
    EXPECT_EQ(FocusedControl(window), Control(kBrowseButtonId)) << "Tab leaves the field for Browse";

    // Each key moves the focus or the page, so the field is tabbed to again before the next key.
    ASSERT_TRUE(TabTo(kDestinationFieldId));
    PressKey(window, VK_ESCAPE);
    Sleep(1000);
    HWND question = FindTopWindow("#32770", setup.id);
    EXPECT_EQ(question, nullptr) << "the field keeps Escape, so it does not cancel";
    // No keeps the installer running for the tests after this one.
    if (question) PressDialogButton(question, IDNO);

    ASSERT_TRUE(TabTo(kDestinationFieldId));
    PressKey(window, VK_RETURN);
    EXPECT_TRUE(WaitUntil([] { return IsShown(kProgramFolderFieldId); }, kStepTimeoutMs))
        << "Enter in the field goes to page 3";
    // An unchanged text shows that neither key was typed into the field.
    EXPECT_EQ(WindowText(Control(kDestinationFieldId)), destination)
        << "neither Tab nor Enter was typed into the field";
    Sleep(500);
    SaveScreenshot(window, "page3");
}

TEST_F(SetupWindow, EscapeIsTheCancelCommand) {
    PressKey(window, VK_ESCAPE);
    // The window is on page 3 here, left there by the test before.
    HWND question = WaitForDialog(setup.id, kStepTimeoutMs);
    ASSERT_NE(question, nullptr) << "Escape did not reach the wizard as command 2";
    EXPECT_EQ(DialogCaption(question), "Question");
    SaveScreenshot(question, "cancel-question");
    PressDialogButton(question, IDNO);
    EXPECT_TRUE(WaitForWindowGone(question, kStepTimeoutMs));
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(SetupWindow, RefusesALogOff) {
    char system[MAX_PATH];
    GetSystemDirectoryA(system, sizeof system);
    // wineboot with -e ends the session as a log-off would; the installer must outlive it.
    Process logoff = StartProgram(std::string(system) + "\\wineboot.exe", "-e", system);
    ASSERT_NE(logoff.handle, nullptr);
    DWORD code = 0;
    WaitForExit(logoff, kStartTimeoutMs, &code);
    EndProcess(logoff);
    Sleep(500);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(HasExited(setup)) << "the installer ended with the session";
}

TEST_F(SetupWindow, SecondCopyBringsTheFirstForwardAndEnds) {
    // Minimizing first makes the restore visible: the test later waits for IsIconic to turn false.
    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(WaitUntil([] { return IsIconic(window) != 0; }, kStepTimeoutMs));

    std::string second = ScratchFolder("second");
    ASSERT_TRUE(AppendScript(SetupExePath(), JoinPath(second, "Setup.exe"), ReadTextFile(FixturePath("Setup.isu"))));
    Process copy = StartProgram(JoinPath(second, "Setup.exe"), "", second);
    ASSERT_NE(copy.handle, nullptr);
    DWORD code = 1234;
    bool ended = WaitForExit(copy, kStartTimeoutMs, &code);
    EXPECT_EQ(FindTopWindow("MorvelSetup", copy.id), nullptr);
    EndProcess(copy);
    ASSERT_TRUE(ended) << "the second copy kept running";
    EXPECT_EQ(code, 0u);
    // The second copy's folder had no script file, so any Install.isu would be one it wrote and
    // failed to delete.
    EXPECT_FALSE(FileExists(JoinPath(second, "Install.isu"))) << "its shutdown handlers ran";
    EXPECT_TRUE(WaitUntil([] { return !IsIconic(window); }, kStepTimeoutMs)) << "the first window is restored";
    // The ending copy must have made the first window the foreground one.
    EXPECT_EQ(GetForegroundWindow(), window);
}

}  // namespace
