// Where a run installs: the folder an upgrade starts from, and a folder
// without a drive made whole before anything is written. Window-free.
#pragma once

#include "script/setup_script.h"
#include "script/setup_variables.h"
#include "support/text.h"

// The destination before the wizard's page: /D= (commandLine), else the
// previous installation's folder (its entry's InstallLocation, which every
// entry with an install record has too), else the script's ~a.
const Text& StartDestination(const Text& commandLine, const Text& installLocation, const Text& script);
// True for a path that names no drive and no share: "\Apps\X", "Apps\X". Such
// a path means the drive the program runs from, which may be a share or a stick.
bool NamesNoDrive(const Text& path);
// path on the drive of windowsFolder ("C:\Windows\") when it names none;
// other paths, and the empty text, as they are.
Text WithDrive(const Text& path, const Text& windowsFolder);
// The same for the folders the install pass expanded from the script: ~o and
// each [Files] line's (a "~p\~b" without a ~u line names no drive either).
void CompleteDrives(SetupScriptRecord& script, SetupVariablesRecord& v);
