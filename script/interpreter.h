// The interpreter's core, apart from the choice of file: what a pass makes of
// the script's lines. Tests and the fuzz target feed it bytes directly.
#pragma once

#include "script/line_reader.h"
#include "script/setup_script.h"

void InterpretScriptLines(ScriptPass pass, LineReader& reader);
