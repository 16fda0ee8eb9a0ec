#include "startup/command_line_rules.h"

#include "state/ids_and_texts.h"

#include "support/command_line_arguments.h"
#include "support/strings.h"

namespace {

bool StartsWithNoCase(const Text& text, const char* prefix) {
    Text head = text.Sub(0, std::string_view(prefix).size());
    return CompareTextNoCase(head, prefix) == 0 && head.size() == std::string_view(prefix).size();
}

Text WithoutQuotes(const char* p) {
    Text out;
    for (; *p; ++p) {
        if (*p != '"') out += *p;
    }
    return out;
}

}  // namespace

RunMode RunModeFromCommandLine(const char* commandLine) {
    if (CommandLineArgumentCount(commandLine) == 0) return {kWelcomePage, false};
    return {kReadyPage, CommandLineArgument(commandLine, 1) == "AUTO"};
}

CommandLineChoices ParseCommandLine(const char* commandLine) {
    CommandLineChoices choices = {{kWelcomePage, false}, false, Text(), Text()};
    const char* p = NextArgument(commandLine ? commandLine : "", nullptr);
    int others = 0;
    while (p) {
        const char* start = SkipBlanks(p);
        Text argument;
        p = NextArgument(start, &argument);
        if (!p) break;
        if (CompareTextNoCase(argument, "/S") == 0) {
            choices.silent = true;
        } else if (StartsWithNoCase(argument, "/LOG=")) {
            choices.logFile = argument.Sub(5);
        } else if (StartsWithNoCase(argument, "/D=")) {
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
