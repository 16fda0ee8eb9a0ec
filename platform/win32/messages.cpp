// The few window calls of the window-free code.
#include <windows.h>

#include "platform/platform.h"

bool PlatWindowClassExists(const char* className) { return FindWindowA(className, nullptr) != nullptr; }

void PlatMessageBox(const char* text, const char* caption, uint32_t flags, bool ownedByTopWindow) {
    MessageBoxA(ownedByTopWindow ? GetTopWindow(nullptr) : nullptr, text, caption, flags);
}
