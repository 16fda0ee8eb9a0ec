// A command line split as the programs read it: arguments separated by blanks,
// double quotes grouping blanks and removed, the program's own name first.
// Shared by the installer and the uninstaller.
#pragma once

#include "support/text.h"

bool IsBlank(char c);
const char* SkipBlanks(const char* p);
// Reads the argument starting at p (after blanks) into out (when not null);
// returns where it ended, or nullptr when no argument is left.
const char* NextArgument(const char* p, Text* out);
// Argument index of commandLine (0 is the program), or "" when there is none.
Text CommandLineArgument(const char* commandLine, int index);
int CommandLineArgumentCount(const char* commandLine);
