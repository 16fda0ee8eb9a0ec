// The program group and the special icons as shell shortcuts.
#pragma once

#include "state/icon_choices.h"
#include "support/text.h"

void MakeProgramGroup(const IconChoices& choices);
// Writes one shortcut file; one that cannot be saved becomes an error line.
void CreateShortcut(const Text& linkFile, const Text& target, const Text& arguments);
