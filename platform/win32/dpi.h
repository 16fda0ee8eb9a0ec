// Screen density for the window shells: the layout is fixed at 96 dots per
// inch and scaled to the window's density at the Win32 calls.
#pragma once

#include <windows.h>

// A length of the 96-dpi layout at dpi, rounded to the nearest pixel.
inline int Px(int length, int dpi) { return MulDiv(length, dpi, 96); }
// The density of window, or of the screen before there is one. Windows before
// 10 (1607) have no per-window value: the system's is the answer there.
int WindowDpiOf(HWND window);
