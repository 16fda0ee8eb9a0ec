// The installer's one top-level window: class, controls, message loop, frame.
#pragma once

#include "support/text.h"
#include "state/setup_state.h"

// Hands over to a copy of the installer that is already running, or creates
// the main window and dispatches its messages until it is destroyed.
void RunMessageLoop();
void CreateMainWindow();
void CentreOnDesktop();
// Destroys the window without asking; the message loop then ends.
void EndMainWindow();
// The window's size (540 by 300) and the wizard buttons' row, the same for
// every program that shows pages in it.
void UseWizardLayout();
// The title, the body, the footer and the icon of every page.
void PaintPageFrame();
// The record the window paints and calls its hooks from, for a program that
// shows pages of its own in it (the uninstaller): handed over, not named.
SetupStateRecord& MainWindowState();
// True when the control in the slot (1..13) is a ticked check box; false for an empty slot.
bool IsChecked(int slot);
// At most 300 characters of the control's text.
Text GetControlText(WindowHandle control);
