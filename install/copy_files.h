// The first step of the install run: the package's files into their folders.
#pragma once

#include <cstdint>

// Returns the bytes of the package's files it wrote (backups not counted).
uint64_t CopyProgramFiles();
// What CopyProgramFiles will copy, in bytes (backups included), by the same rules.
uint64_t BytesToCopy();
