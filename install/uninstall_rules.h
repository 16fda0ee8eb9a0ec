// The texts of uninstall support: the registry entry's name and values and the
// ".uns" log that the separate uninstaller reads. Window-free and tested natively.
#pragma once

#include <cstddef>
#include <cstdint>

#include "script/setup_script.h"
#include "script/setup_variables.h"
#include "install/uninstall_log_format.h"
#include "state/icon_choices.h"
#include "support/text.h"

// The "UninstallString" value; o is the expanded uninstaller folder.
Text UninstallCommand(const Text& o, const Text& n, const Text& u);
// The parent folder of the destination, as the next installation reads it back.
Text LastInstallPath(const Text& destination);

// Everything the log is made of, gathered by the caller at the time of the run.
struct UninstallLogFacts {
    Text n, b, u;                 // as written in "[AppName]"
    PathLogValuesRecord paths;
    const FileEntry* files = nullptr;
    int32_t fileCount = 0;
    const GroupIconEntry* icons = nullptr;
    int32_t iconCount = 0;
    bool groupSection = false;    // shortcuts allowed and the group box checked
    bool specialIcons[kSpecialIconCount] = {};  // Startup, Desktop, Start Menu, Programs Menu boxes
    char launchMode = '0';
    Text extraLogValue;
};

// The facts of the records as the install run leaves them.
UninstallLogFacts LogFactsFor(const SetupScriptRecord& script, const SetupVariablesRecord& variables,
                              const PathLogValuesRecord& paths, const IconChoices& choices);
// The whole log, every line ended by CR LF.
Text UninstallLogText(const UninstallLogFacts& facts);
