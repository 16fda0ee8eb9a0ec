// The state a native copy-step test starts from: the installer's before its
// copy step, with the destination and the package folder given.
#pragma once

#include <string>

#include "install/progress.h"
#include "install/run_failures.h"
#include "progress_stand_in.h"
#include "script/setup_script.h"
#include "script/setup_variables.h"
#include "state/setup_state.h"

// Closes any open progress period, empties the script, variables and
// failures, and opens a new period (which empties the stand-in's page).
inline void StartCopyStepState(const std::string& dest, const std::string& pkg) {
    ReportProgress(kProgressEnd);
    SetupScript = SetupScriptRecord();
    SetupVariables = SetupVariablesRecord();
    SetupVariables.a = Text(dest);
    SetupState.SourceFolder = Text(pkg + "\\");
    ResetRunFailures();
    ReportProgress(kProgressBegin);
}
