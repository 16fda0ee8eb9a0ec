#include "install/uninstall_log.h"

#include "install/copy_rules.h"
#include "install/run_failures.h"
#include "install/shortcut_rules.h"
#include "install/uninstall_text.h"
#include "platform/platform.h"
#include "script/setup_script.h"
#include "script/setup_variables.h"
#include "support/files.h"
#include "ui/main_window.h"
#include "state/setup_state.h"

static UninstallLogFacts GatherFacts() {
    UninstallLogFacts f;
    f.n = SetupVariables.n;
    f.b = SetupVariables.b;
    f.u = SetupVariables.u;
    f.paths = PathLogValues;
    f.files = SetupScript.FileTable;
    f.fileCount = SetupScript.FileCount;
    f.icons = SetupScript.GroupIconTable;
    f.iconCount = SetupScript.GroupIconCount;
    f.groupSection = !SetupScript.NoShortcuts && IsChecked(kSlotGroupBox);
    for (int k = 0; k < 4; ++k) f.specialIcons[k] = IsChecked(kSpecialIcons[k].slot);
    f.launchMode = SetupScript.LaunchMode;
    f.extraLogValue = SetupScript.ExtraLogValue;
    return f;
}

// Written under a free name of the log's folder and moved over the old log only
// when complete, so that a full disk leaves the old log as it was.
void WriteUninstallLog() {
    Text name = UninstallLogName(SetupVariables.o, SetupVariables.n);
    Text text = UninstallLogText(GatherFacts());
    int32_t n = 0;
    while (IsExistingFile(TempCopyName(name, n))) ++n;
    Text temp = TempCopyName(name, n);
    PlatFile file = PlatCreateWrite(temp.c_str());
    if (!file) {
        ReportRunFailure("Cannot create the uninstall log " + name, PlatLastError());
        return;
    }
    bool written = PlatWrite(file, text.data(), text.size()) == text.size();
    uint32_t code = written ? 0 : PlatLastError();
    PlatClose(file);
    if (written) code = PlatMoveReplace(temp.c_str(), name.c_str());
    if (code == 0) return;
    PlatDeleteFile(temp.c_str());
    ReportRunFailure("Cannot write the uninstall log " + name, code);
}
