// The first step of the install run: the package's files into their folders.
#pragma once

#include <cstdint>

#include "install/uninstall_log_format.h"

// Adds what it wrote and the folders it made to record, when given; returns the
// bytes of the package's files it wrote (backups not counted).
uint64_t CopyProgramFiles(InstallRecord* record = nullptr);
// What CopyProgramFiles will copy, in bytes (backups included), by the same rules.
uint64_t BytesToCopy();
