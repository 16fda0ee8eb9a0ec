#include "script/plan_pass.h"

#include "script/destination_rules.h"
#include "script/interpreter.h"
#include "script/line_reader.h"
#include "state/setup_state.h"
#include "support/files.h"
#include "support/paths.h"
#include "support/registry.h"

InterpretedScript InterpretForPlan(const Text& bytes, const Text& sourceFolder) {
    SetupState = SetupStateRecord();
    SetupScript = SetupScriptRecord();
    SetupVariables = SetupVariablesRecord();
    PathLogValues = PathLogValuesRecord();
    SetupState.SourceFolder = sourceFolder;
    SetupVariables.w = WithTrailingBackslash(PlatformFolder(PlatWindowsDirectory));
    SetupVariables.t = WithTrailingBackslash(PlatformFolder(PlatSystemDirectory));
    SetupVariables.g = SpecialFolderPath(kCsidlPrograms);
    // Both passes, as an install with the script's own folders runs them,
    // and the folders without a drive made whole between and after them.
    InterpretScriptText(ScriptPass::StartupPass, bytes);
    SetupVariables.a = WithDrive(SetupVariables.a, SetupVariables.w);
    InterpretScriptText(ScriptPass::InstallPass, bytes);
    CompleteDrives(SetupScript, SetupVariables);
    return InterpretedScript{SetupScript, SetupVariables, PathLogValues};
}
