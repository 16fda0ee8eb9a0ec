#include "startup/command_line_rules.h"

#include "state/ids_and_texts.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads the argument starting at p (after blanks) into out; returns where it
// ended, or nullptr when no argument is left.
const char* NextArgument(const char* p, Text* out) {
    while (*p && IsBlank(*p)) ++p;
    if (!*p) return nullptr;
    bool quoted = false;
    const char* runStart = p;
    for (; *p && (quoted || !IsBlank(*p)); ++p) {
        if (*p != '"') continue;
        if (out) *out += std::string_view(runStart, p - runStart);
        quoted = !quoted;
        runStart = p + 1;
    }
    if (out) *out += std::string_view(runStart, p - runStart);
    return p;
}

}  // namespace

Text CommandLineArgument(const char* commandLine, int index) {
    const char* p = commandLine ? commandLine : "";
    for (int i = 0; i < index; ++i) {
        p = NextArgument(p, nullptr);
        if (!p) return Text();
    }
    Text argument;
    NextArgument(p, &argument);
    return argument;
}

int CommandLineArgumentCount(const char* commandLine) {
    const char* p = commandLine ? commandLine : "";
    int count = -1;  // the program's own name is not counted
    while ((p = NextArgument(p, nullptr))) ++count;
    return count < 0 ? 0 : count;
}

RunMode RunModeFromCommandLine(const char* commandLine) {
    if (CommandLineArgumentCount(commandLine) == 0) return {kWelcomePage, false};
    return {kReadyPage, CommandLineArgument(commandLine, 1) == "AUTO"};
}
