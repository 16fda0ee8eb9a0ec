// The installer's one top-level window: class, controls, message loop, frame.
#pragma once

#include "support/text.h"
#include "state/window_record.h"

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
// The window's record: what it paints and the hooks it calls, handed to the
// program that shows its pages in it (the wizard, the uninstaller) and to the
// progress service that writes the run's lines into it.
WindowRecord& MainWindowState();
// True when the control in the slot (1..13) is a ticked check box; false for an empty slot.
bool IsChecked(int slot);
// At most 300 characters of the control's text.
Text GetControlText(WindowHandle control);
