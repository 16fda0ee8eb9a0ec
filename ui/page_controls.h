// What the page routines and the command handler both do to the wizard's
// buttons and page controls.
#pragma once

#include "state/icon_choices.h"
#include "support/text.h"

// Applies a label code ("~&Next >", "~1", "1", "2004~&OK", "") to each button.
void SetWizardButtons(const Text& left, const Text& middle, const Text& right);
void HideAllPageControls();
// The five icon boxes of the program-folder page, read through IsChecked.
IconChoices CheckedIcons();
