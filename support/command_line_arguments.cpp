/*
 * Splits a command line into arguments: NextArgument scans one argument at a time and joins the
 * runs between quotes, while the index and count helpers walk the line from its start on every
 * call.
 */
#include "support/command_line_arguments.h"

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

const char* SkipBlanks(const char* p) {
    while (*p && IsBlank(*p)) ++p;
    return p;
}

const char* NextArgument(const char* p, Text* out) {
    p = SkipBlanks(p);
    if (!*p) return nullptr;
    bool quoted = false;
    const char* runStart = p;
    // A quote toggles quoting and is dropped, so ab"c d"e joins the runs ab, c d and e into abc
    // de; an unclosed quote runs to the end of the line.
    for (; *p && (quoted || !IsBlank(*p)); ++p) {
        if (*p != '"') continue;
        if (out) *out += std::string_view(runStart, p - runStart);
        quoted = !quoted;
        runStart = p + 1;
    }
    if (out) *out += std::string_view(runStart, p - runStart);
    return p;
}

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
