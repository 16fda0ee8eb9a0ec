// The install run: the one place where the installer changes the machine.
#pragma once

#include "state/install_choices.h"

// choices: the folders and the five check boxes as the wizard had them when
// Next was pressed on the ready page; the install pass expands ~a and ~i with
// these folders, and the shortcut step and the uninstall log take the boxes.
void RunPendingInstall(const InstallChoices& choices);
void InstallRun(const InstallChoices& choices);
