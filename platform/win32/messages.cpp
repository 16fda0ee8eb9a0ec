// The few window calls of the window-free code.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/wide.h"

bool PlatWindowClassExists(const char* className) { return FindWindowW(Wide(className), nullptr) != nullptr; }

void PlatMessageBox(const char* text, const char* caption, uint32_t flags, bool ownedByTopWindow, void* owner) {
    // The explicit owner wins; otherwise ownedByTopWindow picks the top window of the Z order, and
    // with neither the box has no owner.
    HWND window = owner ? static_cast<HWND>(owner) : ownedByTopWindow ? GetTopWindow(nullptr) : nullptr;
    MessageBoxW(window, Wide(text), Wide(caption), flags);
}

bool PlatAskRetry(const char* text, const char* caption, void* owner) {
    // Only the Retry button counts as yes, so Cancel, closing the box or a failed call all give
    // false.
    return MessageBoxW(static_cast<HWND>(owner), Wide(text), Wide(caption), MB_RETRYCANCEL | MB_ICONWARNING) == IDRETRY;
}
