// The program group and the special icons as shell shortcuts.
#pragma once

#include "support/text.h"

void MakeProgramGroup();
// Writes one shortcut file; false (and an error line) when it could not be saved.
bool CreateShortcut(const Text& linkFile, const Text& target, const Text& arguments);
