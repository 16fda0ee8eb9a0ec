// The ".uns" log as the install run writes it, from the facts of the run.
// Window-free and tested natively.
#pragma once

#include <cstdint>

#include "script/setup_script.h"
#include "script/setup_variables.h"
#include "state/icon_choices.h"
#include "support/text.h"
#include "uninstall_data/log_format.h"

// Everything the log is made of, gathered by the caller at the time of the run:
// the keys' values, and the lines of [DelFiles] and the icon sections.
struct UninstallLogFacts : LogValues {
    const FileEntry* files = nullptr;
    int32_t fileCount = 0;
    const GroupIconEntry* icons = nullptr;
    int32_t iconCount = 0;
    bool groupSection = false;    // shortcuts allowed and the group box checked
    bool specialIcons[kSpecialIconCount] = {};  // Startup, Desktop, Start Menu, Programs Menu boxes
};

// The facts of the records as the install run leaves them.
UninstallLogFacts LogFactsFor(const SetupScriptRecord& script, const SetupVariablesRecord& variables,
                              const PathLogValuesRecord& paths, const IconChoices& choices);
// The whole log, every line ended by CR LF.
Text UninstallLogText(const UninstallLogFacts& facts);
