// Helpers for driving the engine under Wine against real folders, files,
// shell links, the registry and windows.
#pragma once

#include <windows.h>

#include <string>

#include "scratch_folder.h"
#include "script/setup_script.h"
#include "state/icon_choices.h"
#include "state/window_record.h"

// The window the engine reports into, as the main window's record would be.
extern WindowRecord EngineWindow;

// Clears the script tables, variables, the window's record and run failures,
// closes any open progress period and hands the progress service
// EngineWindow, so that every test starts from nothing.
void ResetEngine();
// Builds the script's tables from script text ("[Files]", "[GroupIcons]"...)
// as the install run's pass does, with the variables as they are set.
void InterpretInstallPass(const std::string& script);

// The five icon boxes as the wizard hands them to the run.
IconChoices TickedBoxes(bool group = false, bool startup = false, bool desktop = false, bool startMenu = false,
                        bool programsMenu = false);

// A top-level window that counts what it receives and posts the quit request
// when destroyed, as the main window does.
struct CountingWindow {
    CountingWindow();
    ~CountingWindow();
    HWND hwnd;
    static int userMessages;
    static int paints;
};

// The system's text for an error code, without the trailing line break.
std::string SystemText(DWORD code);

// True when a WM_QUIT waits in this thread's queue (it is taken out); code gets its exit code.
bool TakeQuitMessage(int* code = nullptr);
