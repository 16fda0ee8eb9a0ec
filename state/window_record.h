// WindowRecord: what the one main window needs to paint itself and hand on
// its commands, apart from the wizard's and the install's state, so that a
// program showing pages of its own in the window (the uninstaller) gets this
// and nothing of the installer's. The record is the window's own
// (ui/main_window), handed to whoever draws into it; window-free (handles are
// opaque pointers) so that the progress service and its tests build natively.
#pragma once

#include <cstdint>

#include "state/ids_and_texts.h"
#include "support/text.h"

using WindowHandle = void*;
using FontHandle = void*;
using CursorHandle = void*;
using IconHandle = void*;

struct ClientRect {
    int32_t left, top, right, bottom;
};

using PaintHookProc = void (*)();
using CommandHookProc = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

struct WizardButton {
    WindowHandle handle;
    Text label;
    int32_t left;
    int32_t controlId;
};

struct WindowRecord {
    int32_t WindowWidth = 0;
    int32_t WindowHeight = 0;
    // The main window's dots per inch. WindowWidth, WindowHeight and every
    // place of the layout are at 96; the window shells scale them by this.
    int32_t WindowDpi = 96;
    Text WindowClassName = "MorvelSetup";
    Text WindowCaption = "Caption of MorvelSetup";
    WindowHandle MainWindowHandle = nullptr;
    IconHandle MainIcon = nullptr;
    FontHandle ControlFont = nullptr;
    CursorHandle ArrowCursor = nullptr;
    CursorHandle WaitCursor = nullptr;
    ClientRect ClientBox = {0, 0, 0, 0};
    PaintHookProc PaintHook = nullptr;      // nullptr: paints nothing
    CommandHookProc CommandHook = nullptr;  // nullptr: the platform's default procedure
    // The page whose controls are shown; a page routine sets up its controls
    // only when this is not yet its own.
    int32_t ControlsPage = -1;
    Text PageTitle;
    Text PageBody;
    Text FooterText;  // at the foot of every page: the script's ~h in the installer
    WizardButton WizardButtons[kWizardButtonCount] = {};
    // Index 1..13 used; index 0 unused so that slot numbers read as in the layout table.
    WindowHandle ControlSlots[kControlSlotCount + 1] = {};
};
