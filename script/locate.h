// Where the script comes from: a script appended to the executable is written
// out as "Install.isu"; "Setup.isu" beside the program wins over it.
#pragma once

#include "support/text.h"


// Writes a script appended to the running executable to "Install.isu".
void LocateScript();
// "Setup.isu", else "Install.isu"; else shows "Missing Setup ISU file" and
// returns the empty text.
Text ChooseScriptFile();
// Shutdown handler: removes "Install.isu" from the current directory.
void DeleteExtractedScript();

// Writes what follows the first marker in the file at imagePath to outputName.
// Returns false when the file has no marker (nothing is written then).
bool ExtractAppendedScript(const char* imagePath, const char* outputName);
