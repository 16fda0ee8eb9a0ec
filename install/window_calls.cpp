#include "install/window_calls.h"

#include <windows.h>
#include <commctrl.h>

#include "platform/win32/dpi.h"

static bool QuitTaken = false;
static int QuitCode = 0;

void ShowCursorNow(CursorHandle cursor) {
    // A silent run loads no cursors, and a null one would hide the user's.
    if (cursor) SetCursor(static_cast<HCURSOR>(cursor));
}

void PauseAnsweringSentMessages(uint32_t milliseconds) {
    // A plain Sleep left a program asking the window something (an
    // accessibility tool, a test, the shell's hang check) waiting for up to
    // half a second; sent messages are answered inside the wait, posted ones
    // stay queued as before.
    DWORD start = GetTickCount();
    for (;;) {
        DWORD spent = GetTickCount() - start;
        if (spent >= milliseconds) return;
        DWORD woke = MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds - spent, QS_SENDMESSAGE, 0);
        if (woke == WAIT_TIMEOUT || woke == WAIT_FAILED) return;
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

void CloseWindowNow(WindowHandle window) { SendMessageA(static_cast<HWND>(window), WM_CLOSE, 0, 0); }

bool IsLiveWindow(WindowHandle window) { return window && IsWindow(static_cast<HWND>(window)); }

WindowHandle CreateSpinnerLabel(WindowHandle parent, int32_t dpi, FontHandle font, const char* text) {
    RECT box;
    if (!parent || !GetClientRect(static_cast<HWND>(parent), &box)) return nullptr;
    HWND label = CreateWindowA("STATIC", text, WS_CHILD | WS_VISIBLE | SS_CENTER, box.right - Px(40, dpi),
                               Px(248, dpi), Px(16, dpi), Px(16, dpi),
                               static_cast<HWND>(parent), nullptr, GetModuleHandleA(nullptr), nullptr);
    if (label && font) SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return label;
}

// A close request during the run destroys the main window and its children
// with it, before the run ends.
void DestroyWindowIfAny(WindowHandle window) {
    if (window && IsWindow(static_cast<HWND>(window))) DestroyWindow(static_cast<HWND>(window));
}

WindowHandle CreateProgressBar(WindowHandle parent, int32_t dpi) {
    RECT box;
    if (!parent || !GetClientRect(static_cast<HWND>(parent), &box)) return nullptr;
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&classes);
    return CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, Px(50, dpi), Px(212, dpi),
                           box.right - Px(100, dpi), Px(14, dpi),
                           static_cast<HWND>(parent), nullptr, GetModuleHandleA(nullptr), nullptr);
}

void SetBarRange(WindowHandle bar, int32_t range) {
    if (!bar) return;
    SendMessageA(static_cast<HWND>(bar), PBM_SETRANGE32, 0, range);
    SendMessageA(static_cast<HWND>(bar), PBM_SETPOS, 0, 0);
}

void SetBarPosition(WindowHandle bar, int32_t position) {
    if (bar) SendMessageA(static_cast<HWND>(bar), PBM_SETPOS, position, 0);
}

void DispatchPendingMessages() {
    MSG msg;
    for (int k = 0; k < 64 && PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE); ++k) DispatchOneMessage();
}

void DispatchOneMessage() {
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return;
    if (msg.message == WM_QUIT) {
        QuitTaken = true;
        QuitCode = static_cast<int>(msg.wParam);
        return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

void RestoreQuitRequest(bool mainWindowGone) {
    if (!QuitTaken && !mainWindowGone) return;
    PostQuitMessage(QuitTaken ? QuitCode : 0);
    QuitTaken = false;
}
