// The five check boxes of the program-folder page as the install run uses
// them: read once when the run starts and handed down, so that the shortcut
// step and the uninstall log agree and neither depends on the window still
// being there.
#pragma once

constexpr int kSpecialIconCount = 4;

struct IconChoices {
    bool group = false;                    // "Create a Program &Group"
    bool special[kSpecialIconCount] = {};  // Startup, Desktop, Start Menu, Programs Menu, in slot order
};
