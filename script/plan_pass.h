// The interpreter's two passes over a script's bytes, as an unattended install
// from a package folder runs them, for tools that show what an install would
// do without running one.
#pragma once

#include "script/setup_script.h"
#include "script/setup_variables.h"
#include "support/text.h"

// What a plan needs of the two passes: copies of the records they filled, the
// tool's own, so that the tool reaches none of the interpreter's.
struct InterpretedScript {
    SetupScriptRecord script;
    SetupVariablesRecord variables;
    PathLogValuesRecord paths;
};

// sourceFolder: the package folder, "\"-terminated. The interpreter's records
// are filled afresh for each call.
InterpretedScript InterpretForPlan(const Text& bytes, const Text& sourceFolder);
