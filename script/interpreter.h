// The interpreter's core, apart from the choice of file: what a pass makes of
// the script's lines. Tests and the fuzz target feed it bytes directly.
#pragma once

#include "script/line_reader.h"
#include "script/setup_script.h"

// Reads lines of UTF-8 text; SetupScript.ScriptEncoding says which line
// rules apply.
void InterpretScriptLines(ScriptPass pass, LineReader& reader);
// One pass of the installer over the script's text (as ScriptLinesText gives
// it): first the [Options] ~x line alone and the views it chooses, then pass.
void InterpretScriptText(ScriptPass pass, const Text& text);
// The script file's bytes as the lines read them: UTF-8 without the
// byte-order mark. Sets SetupScript.ScriptEncoding.
Text ScriptLinesText(const Text& bytes);
