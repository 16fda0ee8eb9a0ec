// SetupState: the one global record of the wizard's and the install's state,
// alive for the whole run and used only by the one thread. What the window
// itself needs is its own record (state/window_record.h), not this one.
#pragma once

#include <cstdint>

#include "state/ids_and_texts.h"
#include "support/text.h"

struct SetupStateRecord {
    int32_t WizardPage = 0;
    int32_t LastPage = kWelcomePage;
    bool FirstWelcome = true;
    bool AutoMode = false;
    int32_t InstallPending = 0;
    Text SourceFolder;
};

extern SetupStateRecord SetupState;
