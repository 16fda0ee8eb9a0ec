// The only way to the registry and the shell's special folders.
#pragma once

#include "platform/platform.h"
#include "support/text.h"

enum : int { kCsidlDesktop = 0, kCsidlPrograms = 2, kCsidlStartup = 7, kCsidlStartMenu = 11 };

Text RegReadString(RegRoot root, const Text& key, const Text& value);
// 0, or the platform error when the value could not be stored (the engine reports it).
uint32_t RegWriteString(RegRoot root, const Text& key, const Text& value, const Text& data);
uint32_t RegWriteDword(RegRoot root, const Text& key, const Text& value, uint32_t data);
// Empty when the folder has no path; *code then says why.
Text SpecialFolderPath(int csidl, uint32_t* code = nullptr);
