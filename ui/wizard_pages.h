// The five page routines, run at every paint of the main window.
#pragma once

#include "state/install_choices.h"

void WelcomePage();
void DestinationPage();
void ProgramFolderPage();
void ReadyPage();
void CopyingPage();

// Fills the fields, ticks the group box and lists the existing folders, once
// per run, at the first paint of whichever page comes first.
void FillFieldsOnce();

// The folders and boxes as the user has chosen them so far, for the run.
InstallChoices ChoicesForTheRun();
// The folder browser's answer, which goes into the destination field too.
void ChooseDestination(const Text& folder);
