// The message pump and the few window calls of the window-free code.
#include <windows.h>

#include "platform/platform.h"

void PlatDispatchOneMessage() {
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool PlatWindowClassExists(const char* className) { return FindWindowA(className, nullptr) != nullptr; }

int PlatMessageBoxTopmost(const char* text, const char* caption, uint32_t flags) {
    return MessageBoxA(GetTopWindow(nullptr), text, caption, flags);
}
