// Small helpers for the Windows unit tests of the window code.
#pragma once

#include <windows.h>

// A visible top-level window with a white background at the given screen
// place, painted once, ready for drawing and reading pixels back.
HWND CreateWhiteWindow(int x, int y, int width, int height);
// Dispatches what is waiting in the thread's queue.
void PumpMessages();
// Dispatches messages until done() holds or the time runs out; true if done.
bool PumpUntil(bool (*done)(), DWORD milliseconds);
// The colour of a client pixel as the window shows it now.
COLORREF PixelAt(HWND window, int x, int y);
// Runs action on this thread the next time a message loop (a modal one too)
// dispatches messages.
void RunSoon(void (*action)());
// The first visible top-level window of this thread with the class and title.
HWND FindThreadWindow(const char* className, const char* title);
