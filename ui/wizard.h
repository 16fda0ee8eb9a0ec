// The five wizard pages, their buttons and commands.
#pragma once

#include <cstdint>

#include "support/text.h"
#include "state/setup_state.h"
#include "ui/page_buttons.h"

void ShowCurrentPage();  // the PaintHook
intptr_t WizardCommand(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);  // the CommandHook
void FillExistingFolders();
