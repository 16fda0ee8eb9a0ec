// The switches the two programs take on their command lines, in one table
// (command_line_switches.cpp): a new switch is one row there and its case in
// the program's parser (startup/command_line_rules.cpp, uninstall/log_choice.cpp).
// Any other argument is the program's own: a page choice, a log's name.
#pragma once

#include "support/text.h"

enum class CommandSwitch { None, Silent, LogFile, Destination, CopyOf };

// The program whose command line is read; a row lists the programs that take it.
enum SwitchProgram : unsigned { kSetupSwitches = 1, kUninstallerSwitches = 2 };

// The switch an argument is for the program, in any case; value gets what
// follows the "=" of a switch that takes one. None: an argument of the
// program's own, or a switch the other program takes.
CommandSwitch MatchSwitch(const Text& argument, SwitchProgram program, Text* value);
