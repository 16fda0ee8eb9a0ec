// The five page routines, run at every paint of the main window, and the
// field/variable exchange they share with the command handler.
#pragma once

void WelcomePage();
void DestinationPage();
void ProgramFolderPage();
void ReadyPage();
void CopyingPage();

// Fills the fields, ticks the group box and lists the existing folders, once
// per run, at the first paint of whichever page comes first.
void FillFieldsOnce();
