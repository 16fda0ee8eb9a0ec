// The wizard's two hooks into the main window: the page dispatcher and the
// command handler.
#pragma once

#include <cstdint>

#include "state/window_record.h"

void ShowCurrentPage();  // the PaintHook
intptr_t WizardCommand(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);  // the CommandHook
