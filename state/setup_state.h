// SetupState: the one global record of the installer's state, alive for the
// whole run and used only by the one thread. Window-free on purpose (handles are
// opaque pointers) so that the engine and the page rules build and test natively.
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

struct SetupStateRecord {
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
    int32_t WizardPage = 0;
    int32_t LastPage = kWelcomePage;
    int32_t ControlsPage = -1;
    bool FirstWelcome = true;
    bool AutoMode = false;
    int32_t InstallPending = 0;
    Text PageTitle;
    Text PageBody;
    Text FooterText;  // at the foot of every page: the script's ~h in the installer
    WizardButton WizardButtons[kWizardButtonCount] = {};
    // Index 1..13 used; index 0 unused so that slot numbers read as in the layout table.
    WindowHandle ControlSlots[kControlSlotCount + 1] = {};
    Text SourceFolder;
};

extern SetupStateRecord SetupState;
