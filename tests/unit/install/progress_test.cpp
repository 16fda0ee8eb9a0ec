/*
 * Tests the Windows progress service against the engine window's state. Status lines reach the
 * page body only between a begin and an end, and each one repaints the main window. A tick
 * dispatches one message and turns a spinner on a clock the test sets. Copied bytes move a bar at
 * a limited rate, an end destroys the controls a run made, and a quit message taken by a tick can
 * be put back. Each test starts from a reset engine, and its teardown closes any open period.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "engine_fixture.h"
#include "install/progress.h"
#include "install/window_calls.h"
#include "state/setup_state.h"

namespace {

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEngine(); }
    // Closing the period here keeps a test that fails midway from leaving it open for the next
    // one.
    void TearDown() override { ReportProgress(kProgressEnd); }
};

std::string Body() { return std::string(EngineWindow.PageBody.view()); }

TEST_F(ProgressTest, LinesAppendOnlyWhileOpen) {
    EngineWindow.PageBody = "\r\rCopying...\r";
    ReportProgress(kProgressStatus, kLineKindStep, "too early");
    ReportProgress(kProgressBegin);
    ReportProgress(kProgressStatus, kLineKindError, "Disk full");
    ReportProgress(kProgressStatus, kLineKindStep, "Disk full");
    ReportProgress(kProgressStatus, kLineKindStep, "");
    ReportProgress(kProgressPlain, kLineKindError, "plain");
    // Unknown action codes, such as 6 and -1, add nothing; a plain line ignores its kind, so
    // "plain" gets no "ERROR: " prefix.
    ReportProgress(6, 5, "six");
    ReportProgress(-1, 5, "minus one");
    ReportProgress(kProgressEnd);
    ReportProgress(kProgressStatus, kLineKindStep, "too late");
    // A second end with no period open is harmless.
    ReportProgress(kProgressEnd);
    EXPECT_EQ(Body(), "\r\rCopying...\r\rERROR: Disk full\rDisk full\r\rplain");
}

TEST_F(ProgressTest, StatusLineRepaintsTheMainWindowAtOnce) {
    CountingWindow window;
    ShowWindow(window.hwnd, SW_SHOWNOACTIVATE);
    EngineWindow.MainWindowHandle = window.hwnd;
    ReportProgress(kProgressBegin);
    int before = CountingWindow::paints;
    ReportProgress(kProgressStatus, kLineKindStep, "Copy Program Files");
    EXPECT_EQ(CountingWindow::paints, before + 1);
    RepaintWindow(window.hwnd);
    EXPECT_EQ(CountingWindow::paints, before + 2);
    // A null handle must be accepted without painting.
    RepaintWindow(nullptr);
    EngineWindow.MainWindowHandle = nullptr;
}

// FakeClock reads this value once SetProgressClock installs it; each test puts the real clock back
// with nullptr.
uint32_t FakeNow = 0;
uint32_t FakeClock() { return FakeNow; }

TEST_F(ProgressTest, TickDispatchesOneMessageAndSpinsOnlyAfterMoreThan100ms) {
    CountingWindow window;
    HWND label = CreateWindowA("STATIC", "", WS_CHILD, 0, 0, 20, 20, window.hwnd, nullptr, nullptr, nullptr);
    EngineWindow.ControlSlots[kSlotSpinner] = label;
    for (int k = 0; k < 6; ++k) PostMessageA(window.hwnd, WM_USER, 0, 0);
    SetProgressClock(FakeClock);
    FakeNow = 0xFFFFFFF0u;  // the tick count wraps during the run
    ReportProgress(kProgressBegin);
    ReportProgress(kProgressStepStart);
    // Ticks at these times after the step start; the spinner moves at the
    // first tick more than 100 ms after its last move.
    const uint32_t at[] = {100, 101, 201, 202, 303, 304};
    std::string seen;
    for (uint32_t t : at) {
        // Times are taken modulo 2^32 across the wrap. The tick at 100 leaves the label empty, 101
        // shows "/", 201 keeps it (only 100 ms later), 202 gives "-", 303 gives "\" and 304 keeps
        // it.
        FakeNow = 0xFFFFFFF0u + t;
        ReportProgress(kProgressTick);
        char text[8] = "";
        GetWindowTextA(label, text, sizeof text);
        seen += text;
    }
    SetProgressClock(nullptr);
    EXPECT_EQ(seen, "//-\\\\");  // nothing at 100 ms: the label keeps its empty text
    // Six ticks dispatched exactly the six posted WM_USER messages, one each.
    EXPECT_EQ(CountingWindow::userMessages, 6);
    EngineWindow.ControlSlots[kSlotSpinner] = nullptr;
}

TEST_F(ProgressTest, CopyBytesMoveTheBarOnlyAfterMoreThan50msUnlessAtOnce) {
    CountingWindow window;
    EngineWindow.MainWindowHandle = window.hwnd;
    SetProgressClock(FakeClock);
    FakeNow = 1000;
    ReportProgress(kProgressBegin);
    ReportCopyTotal(5000);
    // The bar was created by the run because a main window was set.
    HWND bar = static_cast<HWND>(EngineWindow.ControlSlots[kSlotProgressBar]);
    ASSERT_NE(bar, nullptr);
    struct Step {
        uint32_t at;
        uint64_t copied;
        bool now;
        LRESULT position;
    } steps[] = {{1050, 100, false, 0}, {1051, 200, false, 200}, {1060, 300, false, 200},
                 {1061, 400, true, 400}, {1102, 9000, false, 5000}};
    for (const Step& step : steps) {
        FakeNow = step.at;
        ReportCopyBytes(step.copied, step.now);
        EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), step.position) << "at " << step.at;
    }
    SetProgressClock(nullptr);
    EngineWindow.MainWindowHandle = nullptr;
}

TEST_F(ProgressTest, EndDestroysTheProgressWindowAndTheNextBeginStartsAgain) {
    CountingWindow window;
    HWND bar = CreateWindowA("STATIC", "", WS_CHILD, 0, 0, 20, 20, window.hwnd, nullptr, nullptr, nullptr);
    EngineWindow.ControlSlots[kSlotProgressBar] = bar;
    ReportProgress(kProgressBegin);
    ReportProgress(kProgressEnd);
    // End destroys whatever control sits in the bar slot, even a STATIC, and clears the slot.
    EXPECT_FALSE(IsWindow(bar));
    EXPECT_EQ(EngineWindow.ControlSlots[kSlotProgressBar], nullptr);
    ReportProgress(kProgressBegin);
    ReportProgress(kProgressStatus, kLineKindStep, "again");
    EXPECT_EQ(Body(), "\ragain");
}

TEST_F(ProgressTest, WithoutALabelOfItsOwnTheSpinnerGetsOneForTheRun) {
    CountingWindow window;
    EngineWindow.MainWindowHandle = window.hwnd;
    ReportProgress(kProgressBegin);
    HWND label = static_cast<HWND>(EngineWindow.ControlSlots[kSlotSpinner]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(GetParent(label), window.hwnd);
    // The run's own spinner is a visible child of the main window that starts at "|".
    EXPECT_TRUE(GetWindowLongA(label, GWL_STYLE) & WS_VISIBLE);
    char text[8] = "";
    GetWindowTextA(label, text, sizeof text);
    EXPECT_STREQ(text, "|");
    ReportProgress(kProgressEnd);
    EXPECT_FALSE(IsWindow(label));
    EXPECT_EQ(EngineWindow.ControlSlots[kSlotSpinner], nullptr);
    EngineWindow.MainWindowHandle = nullptr;
}

TEST_F(ProgressTest, QuitTakenByATickIsNotLost) {
    CountingWindow window;
    EngineWindow.MainWindowHandle = window.hwnd;
    PostQuitMessage(7);
    ReportProgress(kProgressBegin);
    ReportProgress(kProgressTick);
    // The tick's dispatch took the quit, so it is no longer queued until RestoreQuitRequest puts
    // it back with its code 7.
    EXPECT_FALSE(TakeQuitMessage());
    RestoreQuitRequest(false);
    int code = 0;
    EXPECT_TRUE(TakeQuitMessage(&code));
    EXPECT_EQ(code, 7);
    RestoreQuitRequest(false);
    // Once it is taken again, restoring has nothing left to put back.
    EXPECT_FALSE(TakeQuitMessage());
    EngineWindow.MainWindowHandle = nullptr;
}

}  // namespace
