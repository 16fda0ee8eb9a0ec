/*
 * Shared set-up for the engine tests. It resets the engine's global records between tests and
 * builds script tables through the install pass. It also supplies a small Win32 window whose
 * procedure counts WM_USER and WM_PAINT messages and posts WM_QUIT when destroyed. CountingWindow
 * registers its class once per process and zeroes the static counters on each construction, so the
 * counts belong to the newest window. Its destructor destroys the window and drains the thread's
 * queue, quit message included, so the next test never sees them.
 */
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include "install/progress.h"
#include "install/run_failures.h"
#include "script/setup_variables.h"
#include "support/paths.h"
#include "tests/unit/script/script_fixture.h"
#include "state/setup_state.h"

WindowRecord EngineWindow;

void ResetEngine() {
    // The open progress period is closed before its window record is replaced, and only then is
    // the fresh EngineWindow handed to the progress service.
    ReportProgress(kProgressEnd);
    EngineWindow = WindowRecord();
    ShowProgressIn(&EngineWindow);
    SetupScript = SetupScriptRecord();
    SetupVariables = SetupVariablesRecord();
    PathLogValues = PathLogValuesRecord();
    SetupState.InstallPending = 0;
    ResetRunFailures();
}

void InterpretInstallPass(const std::string& script) { InterpretBytes(ScriptPass::InstallPass, script); }

// The first flag is the group box and the other four go into the nested list in parameter order,
// so TickedBoxes(true, false, true) ticks the group and desktop boxes.
IconChoices TickedBoxes(bool group, bool startup, bool desktop, bool startMenu, bool programsMenu) {
    return IconChoices{group, {startup, desktop, startMenu, programsMenu}};
}

int CountingWindow::userMessages = 0;
int CountingWindow::paints = 0;

static LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_USER: ++CountingWindow::userMessages; return 0;
    case WM_PAINT: {
        ++CountingWindow::paints;
        PAINTSTRUCT ps;
        // BeginPaint and EndPaint validate the update region; without them WM_PAINT would keep
        // arriving and inflate the count.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    // Posting the quit request here is what TakeQuitMessage later looks for.
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

CountingWindow::CountingWindow() {
    // The class is registered only on the first construction in the process, because registering
    // the same class name again fails.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = CountingProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "EngineTestWindow";
        RegisterClassA(&wc);
        registered = true;
    }
    // The counters are static and shared by every CountingWindow, so each new window starts them
    // from zero.
    userMessages = 0;
    paints = 0;
    hwnd = CreateWindowA("EngineTestWindow", "test", WS_OVERLAPPED, 0, 0, 200, 100, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

CountingWindow::~CountingWindow() {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    // Destroying the window posts WM_QUIT; taking it and emptying the queue keeps this window's
    // leftovers from reaching the next test.
    TakeQuitMessage();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

bool TakeQuitMessage(int* code) {
    MSG msg;
    // The filter WM_QUIT..WM_QUIT removes only the quit message and leaves any others queued.
    if (!PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return false;
    if (code) *code = static_cast<int>(msg.wParam);
    return true;
}

std::string SystemText(DWORD code) {
    char text[512] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, sizeof text,
                   nullptr);
    // System texts end in a line break, sometimes with spaces, which are stripped so tests can
    // build expected lines around the text.
    std::string s = text;
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}
