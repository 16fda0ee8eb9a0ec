// Button codes and page controls, shared by every program with pages.
#pragma once

#include "support/text.h"
#include "state/setup_state.h"

// Each code: empty hides the button; otherwise an optional four-digit
// control id, "~" for the default button, and the label.
void SetWizardButtons(const Text& left, const Text& middle, const Text& right);
void HideAllPageControls();
