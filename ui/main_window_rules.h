// Where the main window and its controls go, computed from the window's
// outer size; free of Windows so that it is unit-tested natively.
#pragma once

#include <cstdint>

#include "state/window_record.h"

struct ControlPlace {
    int32_t x, y, width, height;
};

constexpr ControlPlace WizardButtonPlace(int32_t left) { return ControlPlace{left, 244, 60, 24}; }

// Client coordinates of the page control in a slot; a slot without a control
// (12, 13 or out of range) gets an empty place.
constexpr ControlPlace PageControlPlace(int slot, int32_t width, int32_t height) {
    switch (slot) {
    case kSlotTextBox: return ControlPlace{16, 54, width - 38, height - 127};
    case kSlotDestination: return ControlPlace{98, 168, 320, 20};
    case kSlotBrowse: return ControlPlace{width - 80, 166, 60, 24};
    case kSlotProgramFolder: return ControlPlace{132, 90, 180, 20};
    case kSlotFolderList: return ControlPlace{132, 116, 180, 124};
    case kSlotGroupBox: return ControlPlace{320, 93, 160, 16};
    case kSlotStartupIcon: return ControlPlace{320, 150, 160, 16};
    case kSlotDesktopIcon: return ControlPlace{320, 170, 160, 16};
    case kSlotStartMenuIcon: return ControlPlace{320, 190, 160, 16};
    case kSlotProgramsMenuIcon: return ControlPlace{320, 210, 160, 16};
    case kSlotSummary: return ControlPlace{132, 103, 300, 124};
    }
    return ControlPlace{0, 0, 0, 0};
}
