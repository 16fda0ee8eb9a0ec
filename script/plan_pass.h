// The interpreter's two passes over a script's bytes, as an unattended install
// from a package folder runs them, for tools that show what an install would
// do without running one.
#pragma once

#include "script/setup_script.h"
#include "script/setup_variables.h"
#include "support/text.h"

struct InterpretedScript {
    const SetupScriptRecord& script;
    const SetupVariablesRecord& variables;
    const PathLogValuesRecord& paths;
};

// sourceFolder: the package folder, "\"-terminated. The records are the
// interpreter's own, filled afresh.
InterpretedScript InterpretForPlan(const Text& bytes, const Text& sourceFolder);
