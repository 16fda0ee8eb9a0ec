/*
 * Builds the file names and arguments for shell links: a group link sits in its own subfolder
 * below the programs folder, a special icon's link sits directly in its folder, and each name ends
 * in .lnk.
 */
#include "install/shortcut_rules.h"

#include "support/paths.h"
#include "support/registry.h"

IconChoices AutomaticChoices(const char (&marks)[kSpecialIconCount]) {
    IconChoices choices;
    choices.group = true;
    // Only the character '1' ticks an icon; any other mark leaves it unticked.
    for (int k = 0; k < kSpecialIconCount; ++k) choices.special[k] = marks[k] == '1';
    return choices;
}

Text GroupLinkFile(const Text& programsFolder, const GroupIconEntry& icon) {
    return WithTrailingBackslash(programsFolder) + WithTrailingBackslash(icon.LinkFolder) + icon.LinkName + ".lnk";
}

Text SpecialLinkFile(const Text& folder, const GroupIconEntry& first) {
    return WithTrailingBackslash(folder) + first.LinkName + ".lnk";
}

Text QuotedArguments(const Text& arguments) {
    if (arguments.empty()) return Text();
    return "\"" + arguments + "\"";
}

bool LinkNameFits(const Text& linkFile) {
    // ANSI text here is single-byte, one wide character per byte, plus the terminator.
    return linkFile.size() + 1 <= 256;
}
