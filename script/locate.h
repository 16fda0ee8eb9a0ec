// Where the script comes from: a script appended to the executable is written
// out as "Install.isu"; "Setup.isu" beside the program wins over it.
#pragma once

#include "platform/platform.h"
#include "support/text.h"


// Writes a script appended to the running executable to "Install.isu" and
// keeps its bytes for the start-up pass.
void LocateScript();
// The same for the executable at imagePath; nullptr forgets a kept script.
void LocateScriptIn(const char* imagePath);
// "Setup.isu", else "Install.isu"; else shows "Missing Setup ISU file" and
// returns the empty text.
Text ChooseScriptFile();
// The text of the chosen script: a file's whole content, or, when the choice
// is "Install.isu" and this run extracted it, the bytes read from the
// executable. False after the "Missing Setup ISU file" box.
bool ReadChosenScript(Text& script);
// Where the payload appended after the script begins in the running
// program's file; 0 when there is none (the package is the folder).
uint32_t AppendedPayloadOffset();
// Shutdown handler: removes "Install.isu" from the current directory.
void DeleteExtractedScript();

struct ExtractedScript {
    bool found = false;        // the image carries a marker
    Text bytes;                // everything after it, as read from the image
    PlatError writeError = 0;  // why the output file did not take them all
    uint32_t payloadOffset = 0;  // the package's files after the script's Ctrl-Z; 0: none
};
// Writes what follows the first marker in the file at imagePath to outputName,
// up to the script's Ctrl-Z when the package's payload follows it.
// found is false when the file has no marker (nothing is written then).
ExtractedScript ExtractAppendedScript(const char* imagePath, const char* outputName);
