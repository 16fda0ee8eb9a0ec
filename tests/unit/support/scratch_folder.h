// A fresh folder per test for the tests that touch real files, with the few
// attribute changes the fixtures need (the only place that differs by platform).
#pragma once

#include "support/text.h"

// A new empty folder, without trailing backslash; paths below it join with "\".
Text MakeScratchFolder();
void WriteScratchFile(const Text& path, const char* content);
void MakeReadOnly(const Text& path);
// False when the attribute could not be set.
bool MakeSystem(const Text& path);
