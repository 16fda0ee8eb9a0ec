// The query dialog driven as a user would, its placement, the error box and
// the fatal message that ends the program.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/shutdown.h"
#include "test_window.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/drawing.h"

namespace {

// What the pending action saw of the dialog, and how it answers.
struct Seen {
    // The dialog's caption, prompt, starting field text, window rectangle, and whether it was
    // found at all.
    std::string caption, prompt, value;
    RECT box;
    bool found;
};
// RunSoon takes a function with no arguments, so the expected caption, the answer and the findings
// travel through these globals.
Seen seen;
const char* wantedCaption = "";
void (*answer)(HWND dialog) = nullptr;

// Runs from the message loop while QueryText's modal dialog is up. Until the dialog exists it
// schedules itself again; then it reads the prompt (control 8), the field (control 9) and the
// window rectangle, and hands the dialog to the chosen answer.
void AnswerDialog() {
    HWND dialog = FindThreadWindow("#32770", wantedCaption);
    if (!dialog) {
        RunSoon(AnswerDialog);  // not shown yet
        return;
    }
    char text[2048];
    seen.found = true;
    seen.caption = wantedCaption;
    GetDlgItemTextA(dialog, 8, text, sizeof text);
    seen.prompt = text;
    GetDlgItemTextA(dialog, 9, text, sizeof text);
    seen.value = text;
    GetWindowRect(dialog, &seen.box);
    answer(dialog);
}

// The answer must be scheduled before QueryText is called, because QueryText does not return until
// the dialog closes.
bool Ask(HWND owner, const char* caption, const char* prompt, Text& value, void (*how)(HWND)) {
    seen = Seen{};
    wantedCaption = caption;
    answer = how;
    RunSoon(AnswerDialog);
    return QueryText(owner, caption, prompt, value);
}

std::string Repeat(char c, size_t n) { return std::string(n, c); }

void TypeLongAndConfirm(HWND dialog) {
    // 1200 characters are typed, and the case table expects them cut to 998.
    SetDlgItemTextA(dialog, 9, Repeat('x', 1200).c_str());
    SendMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
}
void ClearAndConfirm(HWND dialog) {
    SetDlgItemTextA(dialog, 9, "");
    SendMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
}
void TypeAndPressEnter(HWND dialog) {
    SetDlgItemTextA(dialog, 9, "New Folder");
    // The Enter key is posted to the edit control, so it goes through the dialog's own key
    // handling as a real keystroke would.
    PostMessageA(GetDlgItem(dialog, 9), WM_KEYDOWN, VK_RETURN, 0);
}
void TypeAndPressEscape(HWND dialog) {
    SetDlgItemTextA(dialog, 9, "typed");
    PostMessageA(GetDlgItem(dialog, 9), WM_KEYDOWN, VK_ESCAPE, 0);
}
void TypeAndCancel(HWND dialog) {
    SetDlgItemTextA(dialog, 9, "typed");
    SendMessageA(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
}
void TypeAndClose(HWND dialog) {
    SetDlgItemTextA(dialog, 9, "typed");
    // WM_CLOSE is what the close box sends.
    PostMessageA(dialog, WM_CLOSE, 0, 0);
}

TEST(QueryText, AnswersAsTheUserLeavesTheDialog) {
    struct {
        const char* name;
        void (*how)(HWND);
        bool expected;
        std::string value;
    } cases[] = {
        {"OK with an empty field", ClearAndConfirm, true, ""},
        {"Enter confirms", TypeAndPressEnter, true, "New Folder"},
        {"a long text is cut to 998 characters", TypeLongAndConfirm, true, Repeat('x', 998)},
        {"Escape cancels", TypeAndPressEscape, false, "before"},
        {"Cancel", TypeAndCancel, false, "before"},
        {"the close box cancels", TypeAndClose, false, "before"},
    };
    InitDrawing();
    for (const auto& c : cases) {
        // Starting from "before" shows that the cancel cases leave the value untouched, and that
        // the field opens holding the given value.
        Text value = "before";
        bool result = Ask(nullptr, "Create New Folder", "C:\\Program Files", value, c.how);
        ASSERT_TRUE(seen.found) << c.name;
        EXPECT_EQ(result, c.expected) << c.name;
        EXPECT_EQ(std::string(value.c_str()), c.value) << c.name;
        EXPECT_EQ(seen.prompt, "C:\\Program Files") << c.name;
        EXPECT_EQ(seen.value, "before") << c.name << ": the field starts with the given value";
    }
}

struct Box {
    int left, top, right, bottom;
};

TEST(QueryText, IsCentredOnItsOwnerOrTheDesktopAndNeverOffTheTopLeft) {
    RECT desktop;
    GetWindowRect(GetDesktopWindow(), &desktop);
    // An owner 540 by 300 at (200, 150) gives the reference rectangle {200, 150, 740, 450} used
    // below.
    HWND large = CreateWhiteWindow(200, 150, 540, 300);
    // A 60 by 30 owner at the origin: centring the larger dialog on it would give negative
    // coordinates.
    HWND corner = CreateWhiteWindow(0, 0, 60, 30);
    struct {
        const char* name;
        HWND owner;
        RECT reference;
    } cases[] = {
        {"no owner: the desktop", nullptr, desktop},
        {"an owner larger than the dialog", large, RECT{200, 150, 740, 450}},
    };
    for (const auto& c : cases) {
        Text value;
        Ask(c.owner, "Placed", "where", value, TypeAndCancel);
        ASSERT_TRUE(seen.found) << c.name;
        int width = seen.box.right - seen.box.left, height = seen.box.bottom - seen.box.top;
        // The expected corner is the reference centre minus half the dialog size, using integer
        // division on both.
        EXPECT_EQ(seen.box.left, c.reference.left + (c.reference.right - c.reference.left) / 2 - width / 2) << c.name;
        EXPECT_EQ(seen.box.top, c.reference.top + (c.reference.bottom - c.reference.top) / 2 - height / 2) << c.name;
    }
    Text value;
    Ask(corner, "Placed", "where", value, TypeAndCancel);
    // The dialog is pushed back to (0, 0) instead of going off the top left.
    EXPECT_EQ(seen.box.left, 0) << "a dialog wider than its owner at the corner starts at 0";
    EXPECT_EQ(seen.box.top, 0);
    DestroyWindow(large);
    DestroyWindow(corner);
}

void ReadAndDismissMessageBox() {
    HWND box = FindThreadWindow("#32770", wantedCaption);
    if (!box) {
        RunSoon(ReadAndDismissMessageBox);
        return;
    }
    char text[512] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);  // the message's static control
    seen.found = true;
    seen.prompt = text;
    // Posting IDOK closes the box, which lets ErrorBox return.
    PostMessageA(box, WM_COMMAND, IDOK, 0);
}

TEST(ErrorBox, ShowsTheTextUnderError) {
    seen = Seen{};
    // ErrorBox's caption is "ERROR".
    wantedCaption = "ERROR";
    RunSoon(ReadAndDismissMessageBox);
    ErrorBox("SetThreadPriority");
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.prompt, "SetThreadPriority");
}

// The fatal paths end the process, so they run in a child process; the child
// dismisses its own message box from a second thread, and its shutdown
// handler reports on one line what the box said. (GoogleTest's regular
// expressions on Windows match within one line only.)
char fatalCaption[128];
char fatalText[512];

// Runs on its own thread because the fatal box blocks the main one. It polls every 10 ms, at most
// 6000 times (about a minute), copies caption and text before closing the box, and returns 1 if no
// box ever appears.
DWORD WINAPI DismissFatalBox(void*) {
    for (int i = 0; i < 6000; ++i) {
        // Searches every top-level window, not only this thread's, because the box belongs to the
        // main thread.
        HWND box = FindWindowA("#32770", nullptr);
        if (box) {
            GetWindowTextA(box, fatalCaption, sizeof fatalCaption);
            GetDlgItemTextA(box, 0xFFFF, fatalText, sizeof fatalText);  // the message's static control
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            return 0;
        }
        Sleep(10);
    }
    return 1;
}

// The report fits on one line so the death test's regular expression can match it.
void ReportFatalBox() { fprintf(stderr, "shutdown handlers ran after a box titled '%s' saying '%s'\n", fatalCaption, fatalText); }

void ArmFatalWatch() {
    RegisterShutdownHandler(ReportFatalBox);
    // The handle is closed at once, and the thread goes on running without it.
    CloseHandle(CreateThread(nullptr, 0, DismissFatalBox, nullptr, 0, nullptr));
}

// The expected output shows an empty caption, the given text followed by " Failed...", exit code
// 1, and the shutdown handlers run before the exit.
TEST(FailAndHaltDeathTest, ShowsTheTextWithFailedAndEndsWithCodeOne) {
    EXPECT_EXIT(
        {
            ArmFatalWatch();
            FailAndHalt("RegisterClass-MorvelSetup");
        },
        ::testing::ExitedWithCode(1), "shutdown handlers ran after a box titled '' saying 'RegisterClass-MorvelSetup Failed\\.\\.\\.'");
}

// Registering the class name first makes CreateMainWindow's own registration fail, and that must
// end the program on the same fatal path.
TEST(FailAndHaltDeathTest, AFailedClassRegistrationEndsTheProgram) {
    EXPECT_EXIT(
        {
            InitDrawing();
            WNDCLASSA taken = {};
            taken.lpfnWndProc = DefWindowProcA;
            taken.hInstance = DrawingState.ModuleInstance;
            taken.lpszClassName = "MorvelSetup";
            RegisterClassA(&taken);
            ArmFatalWatch();
            CreateMainWindow();
        },
        ::testing::ExitedWithCode(1), "a box titled '' saying 'RegisterClass-MorvelSetup Failed\\.\\.\\.'");
}

}  // namespace
