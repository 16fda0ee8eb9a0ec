// The program group and the special icons as shell shortcuts.
#pragma once

#include "support/text.h"

void MakeProgramGroup();
// Writes one shortcut file; one that cannot be saved becomes an error line.
void CreateShortcut(const Text& linkFile, const Text& target, const Text& arguments);
