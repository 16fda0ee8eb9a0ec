// The program group and the special icons as shell shortcuts.
#pragma once

#include "state/icon_choices.h"
#include "support/text.h"
#include "uninstall_data/install_record.h"

// Adds the shortcuts and the folders it made to record, when given.
void MakeProgramGroup(const IconChoices& choices, InstallRecord* record = nullptr);
// Writes one shortcut file; one that cannot be saved becomes an error line.
void CreateShortcut(const Text& linkFile, const Text& target, const Text& arguments, InstallRecord* record = nullptr);
