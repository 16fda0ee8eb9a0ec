// The command line as start-up reads it: arguments separated by blanks,
// double quotes grouping blanks and removed, the program's own name not counted.
#pragma once

#include "support/command_line_arguments.h"
#include "support/text.h"


struct RunMode {
    int firstPage;  // the welcome page, or the summary page when there is any argument
    bool autoMode;  // only for a first argument of exactly "AUTO"
};

// Everything the command line asks for. The unattended arguments (/S, /D=,
// /LOG=, in any case) are taken out first; the first argument left over
// chooses the summary page, and the automatic mode when it is exactly "AUTO".
struct CommandLineChoices {
    RunMode mode;
    bool silent;       // /S: no window, no box, the automatic mode's choices
    Text destination;  // /D=: the rest of the line, quotes removed; empty when not given
    Text logFile;      // /LOG=<file>; empty when not given
};
CommandLineChoices ParseCommandLine(const char* commandLine);

// What follows the program's own name, as typed (for the log's header).
Text CommandLineArguments(const char* commandLine);
