// The first step of the install run: the package's files into their folders.
#pragma once

#include <cstdint>

void CopyProgramFiles();
// What CopyProgramFiles will copy, in bytes (backups included), by the same rules.
uint64_t BytesToCopy();
