// The install run: the one place where the installer changes the machine.
#pragma once

#include "state/install_choices.h"
#include "state/window_record.h"

// choices: the folders and the five check boxes as the wizard had them when
// Next was pressed on the ready page; the install pass expands ~a and ~i with
// these folders, and the shortcut step and the uninstall log take the boxes.
// window: the one the run reports into, closes before it starts the installed
// program and shows its cursors on; a silent run's has no handle.
void RunPendingInstall(const InstallChoices& choices, WindowRecord& window);
void InstallRun(const InstallChoices& choices, WindowRecord& window);
