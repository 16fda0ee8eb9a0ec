// A fresh folder per test for the tests that touch real files, with the few
// attribute changes the fixtures need (the only place that differs by platform).
#pragma once

#include "support/text.h"

// A new empty folder, without trailing backslash; paths below it join with "\".
Text MakeScratchFolder();
void WriteScratchFile(const Text& path, const char* content);
void MakeReadOnly(const Text& path);
// False where the platform has no system attribute (the native stand-in).
bool MakeSystem(const Text& path);
