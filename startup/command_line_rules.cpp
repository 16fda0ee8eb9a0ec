/*
 * Walks the arguments with NextArgument and matches each one against kSetupSwitches. It collects
 * the unattended switches and lets the first leftover argument choose the run mode.
 */
#include "startup/command_line_rules.h"

#include "state/ids_and_texts.h"

#include "support/command_line_arguments.h"
#include "support/command_line_switches.h"
#include "support/strings.h"

namespace {

Text WithoutQuotes(const char* p) {
    Text out;
    for (; *p; ++p) {
        if (*p != '"') out += *p;
    }
    return out;
}

}  // namespace

CommandLineChoices ParseCommandLine(const char* commandLine) {
    // Defaults: the welcome page, no automatic mode, not silent, and no destination or log file.
    CommandLineChoices choices = {{kWelcomePage, false}, false, Text(), Text()};
    // Passing nullptr reads past the program's own name without keeping it.
    const char* p = NextArgument(commandLine ? commandLine : "", nullptr);
    int others = 0;
    while (p) {
        const char* start = SkipBlanks(p);
        Text argument;
        p = NextArgument(start, &argument);
        if (!p) break;
        Text value;
        CommandSwitch which = MatchSwitch(argument, kSetupSwitches, &value);
        if (which == CommandSwitch::Silent) {
            choices.silent = true;
        } else if (which == CommandSwitch::LogFile) {
            choices.logFile = value;
        } else if (which == CommandSwitch::Destination) {
            // A folder with blanks needs no quotes: the switch takes the rest
            // of the line, whatever follows.
            choices.destination = TrimBlanks(WithoutQuotes(start).Sub(3));
            break;
        } else if (others++ == 0) {
            choices.mode = {kReadyPage, argument == "AUTO"};
        }
    }
    return choices;
}

Text CommandLineArguments(const char* commandLine) {
    const char* p = NextArgument(commandLine ? commandLine : "", nullptr);
    return p ? Text(SkipBlanks(p)) : Text();
}
