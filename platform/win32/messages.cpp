// The few window calls of the window-free code.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/wide.h"

bool PlatWindowClassExists(const char* className) { return FindWindowW(Wide(className), nullptr) != nullptr; }

void PlatMessageBox(const char* text, const char* caption, uint32_t flags, bool ownedByTopWindow) {
    MessageBoxW(ownedByTopWindow ? GetTopWindow(nullptr) : nullptr, Wide(text), Wide(caption), flags);
}
