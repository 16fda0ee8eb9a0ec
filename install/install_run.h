// The install run: the one place where the installer changes the machine.
#pragma once

#include "state/icon_choices.h"

// choices: the five check boxes as the wizard read them when it asked for the
// run; the shortcut step and the uninstall log both take them from here.
void RunPendingInstall(const IconChoices& choices);
void InstallRun(const IconChoices& choices);
