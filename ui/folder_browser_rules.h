// Path decisions of the folder browser, free of the shell so they test natively.
#pragma once

#include "support/text.h"

// What the browse dialog preselects: a blank for nothing, a drive as its root.
Text InitialSelectionFor(const Text& folder);
// The folder the Create button makes from the selected folder and a typed name;
// the name may hold backslashes for nested levels.
Text NewFolderPath(const Text& current, const Text& name);
// False for names the file system refuses (wildcards and the like), so that
// nothing is half-created before the user is told.
bool IsValidFolderPath(const Text& path);
