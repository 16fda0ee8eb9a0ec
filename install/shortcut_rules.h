// Where the shortcuts of an installation go and what they hold. Window-free.
#pragma once

#include "script/setup_script.h"
#include "support/text.h"

// The special-icon check boxes in the order their shortcuts are made.
struct SpecialIcon {
    int slot;   // ControlSlots index of the check box
    int csidl;  // the shell folder the shortcut goes to
};
extern const SpecialIcon kSpecialIcons[4];

Text GroupLinkFile(const Text& programsFolder, const GroupIconEntry& icon);
Text SpecialLinkFile(const Text& folder, const GroupIconEntry& first);
// The arguments as one quoted argument; empty stays empty (no arguments set).
Text QuotedArguments(const Text& arguments);
// The shell link takes its file name in a 256-character wide buffer.
bool LinkNameFits(const Text& linkFile);
