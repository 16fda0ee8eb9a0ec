// Where the top-level windows go on the screen; free of Windows so that it is
// unit-tested natively.
#pragma once

#include <cstdint>

#include "state/window_record.h"

struct WindowOrigin {
    int32_t x, y;
};

// The main window centred on the desktop, halves truncated toward zero; a
// desktop smaller than the window gives a negative offset, kept as it is.
constexpr WindowOrigin CentredWindowOrigin(const ClientRect& desktop, int32_t width, int32_t height) {
    return WindowOrigin{desktop.left + (desktop.right - desktop.left - width) / 2,
                        desktop.top + (desktop.bottom - desktop.top - height) / 2};
}

// A dialog centred on its reference window. Clamped at 0 so that a dialog
// larger than its owner never starts above or left of the screen, where its
// caption could not be reached; right and bottom are free.
constexpr WindowOrigin CentredDialogOrigin(const ClientRect& reference, const ClientRect& dialog) {
    int32_t x = reference.left + (reference.right - reference.left) / 2 - (dialog.right - dialog.left) / 2;
    int32_t y = reference.top + (reference.bottom - reference.top) / 2 - (dialog.bottom - dialog.top) / 2;
    return WindowOrigin{x < 0 ? 0 : x, y < 0 ? 0 : y};
}
