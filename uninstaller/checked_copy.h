// The uninstaller's copy of itself in the temporary folder, made so that
// nobody can aim it at another file or swap it before it starts: a new
// private folder with a name nobody can guess, a file made new in it, and its
// bytes compared with the running program's file through the handle that
// stays open, which shares neither writing nor deletion.
#pragma once

#include <windows.h>

struct CheckedCopy {
    wchar_t folder[MAX_PATH] = L"";  // made by this copy when not empty
    wchar_t file[MAX_PATH] = L"";    // made by this copy when not empty
    // Held until the copy has started: the folder cannot be renamed while it is open.
    HANDLE folderHeld = INVALID_HANDLE_VALUE;
    // Inheritable, opened for deletion on close: the file goes with the last of
    // this handle and the started copy's.
    HANDLE fileHeld = INVALID_HANDLE_VALUE;
};

// Copies image (the running program's file) into a new private folder of
// tempFolder (which ends in "\"). False, with nothing of the copy left
// behind, when any step fails or the bytes read back differ.
bool MakeCheckedCopy(const wchar_t* tempFolder, const wchar_t* image, CheckedCopy* copy);
// Closes this program's handles once the copy has started; the copy holds its own.
void ReleaseCheckedCopy(CheckedCopy* copy);
// Removes what MakeCheckedCopy made, when the copy could not be started.
void DropCheckedCopy(CheckedCopy* copy);
// The folder a copy runs from, when it is one that MakeCheckedCopy names;
// opened so that it goes once it is empty and the copy has ended, and left
// to the next restart as well.
void RemoveCopyFolderAtEnd(const wchar_t* copyPath);
