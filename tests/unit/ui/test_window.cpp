/*
 * Helpers that let window tests run on the test thread: a plain white window to draw on, loops
 * that drain the message queue, a pixel reader, a one-shot timer that runs an action inside
 * whatever loop is pumping, and a search for this thread's visible windows by class and title.
 * RunSoon and its timer callback share one pending pointer. If RunSoon is called twice before a
 * timer fires, only the later action runs, and it runs once.
 */
#include "test_window.h"

#include <cstring>

namespace {

void (*PendingAction)() = nullptr;

void CALLBACK RunPending(HWND, UINT, UINT_PTR timer, DWORD) {
    // The timer is killed so it fires only once. The pointer is cleared before the call so that
    // the action may itself call RunSoon.
    KillTimer(nullptr, timer);
    void (*action)() = PendingAction;
    PendingAction = nullptr;
    if (action) action();
}

struct Search {
    const char* className;
    const char* title;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM param) {
    Search* search = reinterpret_cast<Search*>(param);
    char name[64] = {}, title[256] = {};
    GetClassNameA(window, name, sizeof name);
    GetWindowTextA(window, title, sizeof title);
    // Class and title must match exactly; returning FALSE stops the enumeration at the first
    // match.
    if (IsWindowVisible(window) && strcmp(name, search->className) == 0 && strcmp(title, search->title) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND CreateWhiteWindow(int x, int y, int width, int height) {
    // The class is registered once per process. DefWindowProc with a white class brush gives a
    // window that only paints itself white.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        windowClass.lpszClassName = "UiTestWhite";
        RegisterClassA(&windowClass);
        registered = true;
    }
    HWND window = CreateWindowExA(0, "UiTestWhite", "", WS_POPUP | WS_VISIBLE, x, y, width, height, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    UpdateWindow(window);
    PumpMessages();
    return window;
}

void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

bool PumpUntil(bool (*done)(), DWORD milliseconds) {
    DWORD start = GetTickCount();
    while (!done()) {
        // Unsigned tick differences keep the limit right across a wrap.
        if (GetTickCount() - start > milliseconds) return false;
        PumpMessages();
        Sleep(5);
    }
    return true;
}

COLORREF PixelAt(HWND window, int x, int y) {
    HDC dc = GetDC(window);
    COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return colour;
}

void RunSoon(void (*action)()) {
    PendingAction = action;
    // A thread timer with no window: any loop that dispatches its WM_TIMER, a modal one included,
    // runs the callback about 20 ms later.
    SetTimer(nullptr, 0, 20, RunPending);
}

HWND FindThreadWindow(const char* className, const char* title) {
    Search search = {className, title, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
