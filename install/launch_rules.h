// Which program the install run starts at its end, and with what.
#pragma once

#include "script/setup_script.h"
#include "support/text.h"

// "[Options]" ~y of b or i asks for the start.
bool WantsLaunch(char launchMode);
// The first entry's program name relative to its folder; empty when the entry
// names no single program (a wildcard pattern).
Text LaunchFileName(const FileEntry& first);
// The full path tested before the start.
Text LaunchProgramPath(const FileEntry& first);
// -i and "-s<installer path>": two arguments for the started program.
Text LaunchParameters(const Text& installerPath);
