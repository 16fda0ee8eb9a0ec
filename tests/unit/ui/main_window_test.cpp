// The real main window in this process: its class, frame and controls, the
// keyboard handling of the destination field, painting and closing. The
// window is made once, as in the program, and the tests run in order on it.
#include <gtest/gtest.h>

#include <string>

#include "test_window.h"
#include "ui/drawing.h"
#include "ui/main_window.h"
#include "ui/page_controls.h"

namespace {

// The colours of the two lines of the etched rules, read back from the screen by the painting
// test.
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);

HWND Main() { return static_cast<HWND>(MainWindowState().MainWindowHandle); }

int lastCommand = 0;
// Installed as the command hook, it keeps the command id from the low word of wParam. A test can
// clear lastCommand, act, and then see which command arrived.
intptr_t RecordCommand(WindowHandle, uint32_t, uintptr_t wParam, intptr_t) {
    lastCommand = LOWORD(wParam);
    return 0;
}

int paints = 0;
bool paintedInsideBeginDraw = false;
void PaintFrame() {
    ++paints;
    // True only when the hook ran with a drawing context open and the thread raised to
    // time-critical priority, which the test takes as being inside the drawing pass.
    paintedInsideBeginDraw = DrawingState.Context != nullptr &&
                             GetThreadPriority(GetCurrentThread()) == THREAD_PRIORITY_TIME_CRITICAL;
    PaintPageFrame();
}

// The program's loop, for as long as the test wants it.
void PumpDialog(DWORD milliseconds) {
    // Tick differences are unsigned, so the time limit still holds across a wrap of the counter.
    DWORD start = GetTickCount();
    MSG message;
    while (GetTickCount() - start < milliseconds) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            // PeekMessage has taken the quit message off the queue, so it is posted again before
            // leaving.
            if (message.message == WM_QUIT) {
                PostQuitMessage(0);  // left for the test that looks for it
                return;
            }
            // IsDialogMessage sees each message first, as in a dialog's loop, so Tab, Enter and
            // Escape reach the dialog manager. A message it handles is not dispatched again.
            if (IsDialogMessageA(Main(), &message)) continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(5);
    }
}

void PressKey(HWND control, WPARAM key) {
    // The scan code goes in bits 16 to 23 of lParam. Key-down carries a repeat count of 1, and
    // 0xC0000001 on key-up also sets the previous-state and transition bits of a release.
    LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(static_cast<UINT>(key), 0)) << 16;
    PostMessageA(control, WM_KEYDOWN, key, scan | 1);
    PostMessageA(control, WM_KEYUP, key, scan | 0xC0000001);
    // Posting only queues the keys, so the pump runs long enough for the control and the dialog
    // manager to act before the test checks.
    PumpDialog(150);
}

// A page control's handle by slot; a slot given no control holds null.
HWND Slot(int slot) { return static_cast<HWND>(MainWindowState().ControlSlots[slot]); }

// The window is made once for the suite, so each test starts from what the one before left: shown
// controls, focus, check marks, and at the end a destroyed window.
class MainWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitDrawing();
        MainWindowState().WindowWidth = 540;
        MainWindowState().WindowHeight = 300;
        MainWindowState().WindowCaption = "Demo Setup";
        const char* labels[] = {"< &Back", "&Next >", "&Cancel"};
        for (int i = 0; i < kWizardButtonCount; ++i) {
            // Buttons 70 apart starting from 540 - 220 = 320 give x 320, 390 and 460, the places
            // the controls test expects.
            MainWindowState().WizardButtons[i].left = 540 - 220 + 70 * i;
            MainWindowState().WizardButtons[i].label = labels[i];
        }
        MainWindowState().CommandHook = RecordCommand;
        CreateMainWindow();
        // Lets creation, showing and the first paint run before a test looks at the window.
        PumpDialog(200);
    }
};

TEST_F(MainWindow, ClassAndFrame) {
    HWND w = Main();
    ASSERT_TRUE(IsWindow(w));
    char text[64] = {};
    GetClassNameA(w, text, sizeof text);
    EXPECT_STREQ(text, "MorvelSetup");
    EXPECT_EQ(GetClassLongA(w, GCL_STYLE), static_cast<DWORD>(CS_NOCLOSE | CS_PARENTDC));
    // The default dialog procedure's bytes: 30 in a 32-bit program.
    EXPECT_EQ(GetClassLongA(w, GCL_CBWNDEXTRA), static_cast<DWORD>(DLGWINDOWEXTRA));
    // A class brush given as a system colour index plus one, here the button face.
    EXPECT_EQ(GetClassLongPtrA(w, GCLP_HBRBACKGROUND), static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
    EXPECT_NE(GetClassLongPtrA(w, GCLP_HICON), 0u) << "the icon resource MAIN is loaded";
    GetWindowTextA(w, text, sizeof text);
    EXPECT_STREQ(text, "Demo Setup");
    // WS_VISIBLE and WS_CLIPSIBLINGS are masked off; every other bit must match a captioned popup
    // with a window menu exactly.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE)) & ~static_cast<DWORD>(WS_VISIBLE | WS_CLIPSIBLINGS),
              static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU));
    EXPECT_TRUE(IsWindowVisible(w));

    RECT desktop, box;
    GetWindowRect(GetDesktopWindow(), &desktop);
    GetWindowRect(w, &box);
    EXPECT_EQ(box.right - box.left, 540);
    EXPECT_EQ(box.bottom - box.top, 300);
    EXPECT_EQ(box.left, (desktop.right - desktop.left - 540) / 2);
    EXPECT_EQ(box.top, (desktop.bottom - desktop.top - 300) / 2);

    RECT client;
    GetClientRect(w, &client);
    // Matching the live client rectangle shows that ClientBox was measured after the frame took
    // its size.
    EXPECT_EQ(MainWindowState().ClientBox.right, client.right) << "ClientBox measured when shown";
    EXPECT_EQ(MainWindowState().ClientBox.bottom, client.bottom);
}

struct ControlRow {
    const char* className;
    const char* text;
    int x, y, width, height;
    DWORD style, extendedStyle;
    int id;
};

constexpr DWORD kPush = WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kCheck = WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kTextBox = WS_CHILD | WS_VSCROLL | WS_TABSTOP | ES_READONLY | ES_MULTILINE;

// Three controls share kSharedBoxId: the text box, the folder list and the summary box.
TEST_F(MainWindow, ControlsInCreationOrderWithTheirPlacesStylesAndIds) {
    const ControlRow rows[] = {
        {"Button", "< &Back", 320, 244, 60, 24, kPush, 0, kBackButtonId},
        {"Button", "&Next >", 390, 244, 60, 24, kPush, 0, kNextButtonId},
        {"Button", "&Cancel", 460, 244, 60, 24, kPush, 0, kCancelButtonId},
        {"Edit", "", 16, 54, 502, 173, kTextBox, WS_EX_CLIENTEDGE, kSharedBoxId},
        {"Edit", "", 98, 168, 320, 20, WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, kDestinationFieldId},
        {"Button", "B&rowse...", 460, 166, 60, 24, kPush, 0, kBrowseButtonId},
        {"ListBox", "", 132, 116, 180, 124, WS_CHILD | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_SORT,
         WS_EX_CLIENTEDGE, kSharedBoxId},
        {"Edit", "", 132, 90, 180, 20, WS_CHILD | WS_TABSTOP, WS_EX_CLIENTEDGE, kProgramFolderFieldId},
        {"Button", "Create a Program &Group", 320, 93, 160, 16, kCheck, 0, kGroupBoxId},
        {"Button", "Icon in Start&up", 320, 150, 160, 16, kCheck, 0, kStartupIconId},
        {"Button", "Icon on &Desktop", 320, 170, 160, 16, kCheck, 0, kDesktopIconId},
        {"Button", "Icon in &Start Menu", 320, 190, 160, 16, kCheck, 0, kStartMenuIconId},
        {"Button", "Icon in &Programs Menu", 320, 210, 160, 16, kCheck, 0, kProgramsMenuIconId},
        {"Edit", "", 132, 103, 300, 124, kTextBox, WS_EX_CLIENTEDGE, kSharedBoxId},
    };
    // Child windows are kept in creation order, which the dialog manager
    // walks as the tab order.
    HWND child = GetWindow(Main(), GW_CHILD);
    for (const ControlRow& row : rows) {
        ASSERT_NE(child, nullptr) << row.text << " missing";
        char name[32] = {}, text[64] = {};
        GetClassNameA(child, name, sizeof name);
        SendMessageA(child, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        std::string what = std::string(row.className) + " " + std::to_string(row.id) + " " + row.text;
        EXPECT_STRCASEEQ(name, row.className) << what;
        EXPECT_STREQ(text, row.text) << what;
        EXPECT_EQ(GetDlgCtrlID(child), row.id) << what;
        RECT box;
        GetWindowRect(child, &box);
        // The screen rectangle is mapped into the main window's client coordinates, where the
        // expected places are given.
        MapWindowPoints(nullptr, Main(), reinterpret_cast<POINT*>(&box), 2);
        EXPECT_EQ(box.left, row.x) << what;
        EXPECT_EQ(box.top, row.y) << what;
        EXPECT_EQ(box.right - box.left, row.width) << what;
        // A list box trims itself to whole rows (no LBS_NOINTEGRALHEIGHT) and
        // drops WS_VSCROLL while it has nothing to scroll.
        bool list = std::string(name) == "ListBox";
        DWORD ignored = list ? WS_VSCROLL : 0;
        if (list)
            EXPECT_LE(box.bottom - box.top, row.height) << what;
        else
            EXPECT_EQ(box.bottom - box.top, row.height) << what;
        // The whole style is compared, so the WS_VISIBLE bit must be clear as well.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE)) & ~ignored, row.style & ~ignored) << what;
        // Of the extended style, only the client-edge bit is compared.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(child, GWL_EXSTYLE)) & WS_EX_CLIENTEDGE, row.extendedStyle)
            << what;
        EXPECT_FALSE(IsWindowVisible(child)) << what << ": hidden until a page shows it";
        child = GetWindow(child, GW_HWNDNEXT);
    }
    EXPECT_EQ(child, nullptr) << "no further controls";
    EXPECT_EQ(MainWindowState().ControlSlots[kSlotProgressBar], nullptr);
    EXPECT_EQ(MainWindowState().ControlSlots[kSlotSpinner], nullptr);
}

TEST_F(MainWindow, PaintingGivesFontsRunsTheHookAndDrawsTheFrame) {
    MainWindowState().PaintHook = PaintFrame;
    MainWindowState().PageTitle = "Welcome";
    MainWindowState().PageBody = "Body";
    // UpdateWindow sends WM_PAINT at once for the invalid window; the pump then drains what
    // follows.
    InvalidateRect(Main(), nullptr, TRUE);
    UpdateWindow(Main());
    PumpDialog(100);
    ASSERT_GT(paints, 0);
    EXPECT_TRUE(paintedInsideBeginDraw);
    for (const WizardButton& button : MainWindowState().WizardButtons)
        EXPECT_EQ(SendMessageA(static_cast<HWND>(button.handle), WM_GETFONT, 0, 0),
                  reinterpret_cast<LRESULT>(MainWindowState().ControlFont));
    // Each page slot from the text box to the summary must use the same font as the buttons.
    for (int slot = kSlotTextBox; slot <= kSlotSummary; ++slot)
        EXPECT_EQ(SendMessageA(Slot(slot), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(MainWindowState().ControlFont))
            << slot;
    // The etched rules: grey over white, both end points included.
    EXPECT_EQ(PixelAt(Main(), 14, 235), kGrey);
    // The white line lies one pixel under the grey one, and at x 521 the lower rule has ended.
    EXPECT_EQ(PixelAt(Main(), 14, 236), kWhite);
    EXPECT_EQ(PixelAt(Main(), 520, 235), kGrey);
    EXPECT_NE(PixelAt(Main(), 521, 235), kGrey);
    EXPECT_EQ(PixelAt(Main(), 476, 22), kGrey);
    EXPECT_NE(PixelAt(Main(), 477, 22), kGrey) << "the upper rule ends left of the icon";
    EXPECT_EQ(DrawingState.DrawFont.lfWeight, FW_BOLD) << "the footer leaves the weight bold";
}

TEST_F(MainWindow, DestinationFieldTurnsTabAndEnterIntoWizardMoves) {
    // Showing the buttons, the field and Browse puts them in the tab order, which passes over
    // hidden controls.
    for (const WizardButton& button : MainWindowState().WizardButtons) ShowWindow(static_cast<HWND>(button.handle), SW_SHOW);
    ShowWindow(Slot(kSlotDestination), SW_SHOW);
    ShowWindow(Slot(kSlotBrowse), SW_SHOW);
    SetWindowTextA(Slot(kSlotDestination), "C:\\Program Files\\Demo");
    // DLGC_WANTALLKEYS makes the dialog manager hand every key to the field, Tab, Enter and Escape
    // included, and the field then acts on them as checked below.
    EXPECT_EQ(SendMessageA(Slot(kSlotDestination), WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);

    SetFocus(Slot(kSlotDestination));
    lastCommand = 0;
    // Browse is the next shown tab stop after the field.
    PressKey(Slot(kSlotDestination), VK_TAB);
    EXPECT_EQ(GetFocus(), Slot(kSlotBrowse)) << "Tab moves on";

    SetFocus(Slot(kSlotDestination));
    PressKey(Slot(kSlotDestination), VK_RETURN);
    EXPECT_EQ(lastCommand, kNextButtonId) << "Enter clicks Next";

    lastCommand = 0;
    PressKey(Slot(kSlotDestination), VK_ESCAPE);
    EXPECT_EQ(lastCommand, 0) << "the field keeps Escape to itself";
    EXPECT_EQ(GetControlText(Slot(kSlotDestination)), "C:\\Program Files\\Demo") << "no character inserted";
}

TEST_F(MainWindow, EscapeElsewhereSendsCommandTwo) {
    SetFocus(Slot(kSlotBrowse));
    lastCommand = 0;
    // Outside the field, the dialog manager answers Escape by sending IDCANCEL, which is 2.
    PressKey(Slot(kSlotBrowse), VK_ESCAPE);
    EXPECT_EQ(lastCommand, IDCANCEL);
}

TEST_F(MainWindow, CheckBoxesAndTextsReadBack) {
    SendMessageA(Slot(kSlotDesktopIcon), BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(Slot(kSlotStartupIcon), BM_SETCHECK, BST_UNCHECKED, 0);
    EXPECT_TRUE(IsChecked(kSlotDesktopIcon));
    EXPECT_FALSE(IsChecked(kSlotStartupIcon));
    // Slot 0, the two empty slots, a slot past the end and -1 all read as unchecked.
    for (int slot : {0, int(kSlotProgressBar), int(kSlotSpinner), kControlSlotCount + 1, -1})
        EXPECT_FALSE(IsChecked(slot)) << slot;

    SendMessageA(Slot(kSlotGroupBox), BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(Slot(kSlotStartMenuIcon), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageA(Slot(kSlotProgramsMenuIcon), BM_SETCHECK, BST_CHECKED, 0);
    // special follows the order Startup, Desktop, Start Menu, Programs Menu, as the messages below
    // name them.
    IconChoices icons = CheckedIcons();
    EXPECT_TRUE(icons.group);
    EXPECT_FALSE(icons.special[0]) << "Startup";
    EXPECT_TRUE(icons.special[1]) << "Desktop";
    EXPECT_FALSE(icons.special[2]) << "Start Menu";
    EXPECT_TRUE(icons.special[3]) << "Programs Menu";

    std::string long_text(400, 'a');
    SetWindowTextA(Slot(kSlotProgramFolder), long_text.c_str());
    // Read-back is capped: 400 characters are set and 300 returned. A null handle gives an empty
    // text.
    EXPECT_EQ(GetControlText(Slot(kSlotProgramFolder)).size(), 300u);
    EXPECT_EQ(GetControlText(nullptr), "");
}

TEST_F(MainWindow, RefusesToEndTheSession) {
    // A zero answer to WM_QUERYENDSESSION asks the system not to end the session.
    EXPECT_EQ(SendMessageA(Main(), WM_QUERYENDSESSION, 0, 0), 0);
    EXPECT_TRUE(IsWindow(Main()));
}

// A multi-line edit answers Escape with a close message to its parent; that
// message, like any other, is the cancel command and does not end the window.
TEST_F(MainWindow, EscapeInAMultiLineBoxAndTheCloseMessageAreTheCancelCommand) {
    // Each box is shown and focused, then hidden again so the next test finds the page as it was.
    for (int slot : {kSlotTextBox, kSlotSummary}) {
        SCOPED_TRACE(slot);
        ShowWindow(Slot(slot), SW_SHOW);
        SetFocus(Slot(slot));
        lastCommand = 0;
        PressKey(Slot(slot), VK_ESCAPE);
        ASSERT_TRUE(IsWindow(Main()));
        EXPECT_EQ(lastCommand, IDCANCEL);
        ShowWindow(Slot(slot), SW_HIDE);
    }
    lastCommand = 0;
    // WM_CLOSE sent straight to the window is turned into the cancel command too.
    SendMessageA(Main(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(IsWindow(Main()));
    EXPECT_EQ(lastCommand, IDCANCEL);
}

// Last: ending the window is for good.
TEST_F(MainWindow, EndingDestroysTheWindowAndEndsTheLoop) {
    // The font handle is saved before ending so its deletion can be checked; GetObjectType gives 0
    // for a handle that names no object.
    HFONT font = static_cast<HFONT>(MainWindowState().ControlFont);
    EndMainWindow();
    EXPECT_FALSE(IsWindow(Main()));
    EXPECT_EQ(GetObjectType(font), 0u) << "the control font is deleted";
    MSG message;
    bool quit = false;
    // Ending must leave WM_QUIT in the queue, the message that ends the program's loop.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        if (message.message == WM_QUIT) quit = true;
    EXPECT_TRUE(quit);
}

}  // namespace
