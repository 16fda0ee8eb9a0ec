#include "install/uninstall_log.h"

#include "install/run_failures.h"
#include "install/uninstall_rules.h"
#include "platform/platform.h"
#include "script/setup_script.h"
#include "script/setup_variables.h"

static UninstallLogFacts GatherFacts(const IconChoices& choices) {
    UninstallLogFacts f;
    f.n = SetupVariables.n;
    f.b = SetupVariables.b;
    f.u = SetupVariables.u;
    f.paths = PathLogValues;
    f.files = SetupScript.FileTable;
    f.fileCount = SetupScript.FileCount;
    f.icons = SetupScript.GroupIconTable;
    f.iconCount = SetupScript.GroupIconCount;
    f.groupSection = !SetupScript.NoShortcuts && choices.group;
    for (int k = 0; k < kSpecialIconCount; ++k) f.specialIcons[k] = choices.special[k];
    f.launchMode = SetupScript.LaunchMode;
    f.extraLogValue = SetupScript.ExtraLogValue;
    return f;
}

void WriteUninstallLog(const IconChoices& choices) {
    Text name = UninstallLogName(SetupVariables.o, SetupVariables.n);
    Text text = UninstallLogText(GatherFacts(choices));
    PlatFile file = PlatCreateWrite(name.c_str());
    if (!file) {
        ReportRunFailure("Cannot create the uninstall log " + name, PlatLastError());
        return;
    }
    bool written = PlatWrite(file, text.data(), text.size()) == text.size();
    uint32_t code = written ? 0 : PlatLastError();
    PlatClose(file);
    if (!written) ReportRunFailure("Cannot write the uninstall log " + name, code);
}
