// The command line as start-up reads it: arguments separated by blanks,
// double quotes grouping blanks and removed, the program's own name not counted.
#pragma once

#include "support/text.h"

// Argument index of commandLine (0 is the program), or "" when there is none.
Text CommandLineArgument(const char* commandLine, int index);
int CommandLineArgumentCount(const char* commandLine);

struct RunMode {
    int firstPage;  // the welcome page, or the summary page when there is any argument
    bool autoMode;  // only for a first argument of exactly "AUTO"
};
RunMode RunModeFromCommandLine(const char* commandLine);
