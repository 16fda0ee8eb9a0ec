/*
 * Finds the density for a window: the per-window value when user32 exports GetDpiForWindow and it
 * answers with a non-zero value, otherwise the screen's horizontal dots per inch, and 96 when
 * neither is there.
 */
#include "platform/win32/dpi.h"

int WindowDpiOf(HWND window) {
    using DpiForWindow = UINT(WINAPI*)(HWND);
    // Looked up once and kept in a static; it is null where user32 lacks the export.
    static DpiForWindow forWindow = reinterpret_cast<DpiForWindow>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (window && forWindow) {
        UINT dpi = forWindow(window);
        if (dpi) return static_cast<int>(dpi);
    }
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}
