// The shell's folder dialog with a "&Create" button for new folders.
#pragma once

#include "support/text.h"
#include "state/window_record.h"

// The chosen folder, or "" when cancelled.
Text BrowseForFolder(WindowHandle owner, const Text& initial, const Text& title, FontHandle font);
