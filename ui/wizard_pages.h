// The five page routines, run at every paint of the main window.
#pragma once

void WelcomePage();
void DestinationPage();
void ProgramFolderPage();
void ReadyPage();
void CopyingPage();

// Fills the fields, ticks the group box and lists the existing folders, once
// per run, at the first paint of whichever page comes first.
void FillFieldsOnce();
