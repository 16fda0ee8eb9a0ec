// The rule that no elevated delete, move, make or write goes through a link
// or junction: the win32 calls of the boundary ask it before they act.
#pragma once

#include <windows.h>

// 0, or ERROR_CANT_ACCESS_FILE when a folder on path's way is a link or
// junction, or (target) path itself is one.
DWORD LinkOnTheWay(const wchar_t* path, bool target);
// Forgets the folders found free of links (one of them was removed).
void ForgetCheckedFolders();
