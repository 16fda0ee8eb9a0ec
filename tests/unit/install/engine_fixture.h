// Helpers for driving the engine under Wine against real folders, files,
// shell links, the registry and windows.
#pragma once

#include <windows.h>

#include <set>
#include <string>

#include "script/setup_script.h"
#include "state/icon_choices.h"

// A fresh empty folder C:\engine\<name>, returned without a trailing "\".
std::string FreshFolder(const std::string& name);
void MakeFolder(const std::string& path);
// Deletes the folder with everything in it.
void RemoveTree(const std::string& path);
void WriteFileText(const std::string& path, const std::string& content);
std::string ReadFileText(const std::string& path);  // "<missing>" when it cannot be read
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
// Names of the files (not folders) directly in folder.
std::set<std::string> FilesIn(const std::string& folder);

// Clears the script tables, variables, page body and run failures, and closes
// any open progress period, so that every test starts from nothing.
void ResetEngine();
// Adds a "[Files]" line the way the interpreter splits it ("^Data\\*.ini", "~a" -> 'a').
void AddFileLine(const std::string& key, char letter, const std::string& destFolder);
void AddGroupIcon(const std::string& name, const std::string& folder, const std::string& target,
                  const std::string& arguments);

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
