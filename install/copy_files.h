// The first step of the install run: the package's files into their folders.
#pragma once

#include <cstdint>

#include "install/copy_plan.h"
#include "support/text.h"
#include "uninstall_data/install_record.h"

// Adds what it wrote and the folders it made to record, when given; returns the
// bytes of the package's files it wrote (backups not counted).
uint64_t CopyProgramFiles(InstallRecord* record = nullptr);
// Hands sink every step CopyProgramFiles will take, by the same walk.
void WalkProgramFiles(CopyStepSink sink, void* context);
// What CopyProgramFiles will copy, in bytes (backups included), by the same rules.
uint64_t BytesToCopy();
// Makes the copy step take the package's files from the payload at offset in
// the file program (the running installer) rather than from the folder. False
// after an ERROR line when the payload cannot be used: its table is damaged or
// the file is cut short; the run must then copy nothing.
bool OpenPackagePayload(const Text& program, uint32_t offset);
void ClosePackagePayload();
