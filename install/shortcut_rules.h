// Where the shortcuts of an installation go and what they hold. Window-free.
#pragma once

#include "script/setup_script.h"
#include "state/icon_choices.h"
#include "support/text.h"

// The boxes of the automatic mode and of a silent run: the group ticked, each
// icon as the script marked it ("1" ticked).
IconChoices AutomaticChoices(const char (&marks)[kSpecialIconCount]);

Text GroupLinkFile(const Text& programsFolder, const GroupIconEntry& icon);
Text SpecialLinkFile(const Text& folder, const GroupIconEntry& first);
// The arguments as one quoted argument; empty stays empty (no arguments set).
Text QuotedArguments(const Text& arguments);
// The shell link takes its file name in a 256-character wide buffer.
bool LinkNameFits(const Text& linkFile);
