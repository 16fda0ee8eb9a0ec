/*
 * Window-free parts of the progress service: the status line's text, the spinner's next character,
 * the interval test and the bar's byte shift.
 */
#include "install/progress_rules.h"

Text StatusLineText(int32_t kind, const Text& text) {
    return Text("\r") + (kind == kLineKindError ? "ERROR: " : "") + text;
}

char NextSpinnerChar(char current) {
    switch (current) {
    case '|': return '/';
    case '/': return '-';
    case '-': return '\\';
    case '\\': return '|';
    default: return current;
    }
}

bool IntervalPassed(uint32_t now, uint32_t last, uint32_t interval) { return now - last > interval; }

int32_t BarShift(uint64_t total) {
    // A total of 2^32 gives shift 2, since 2^31 still exceeds 0x7FFFFFFF.
    int32_t shift = 0;
    while ((total >> shift) > 0x7FFFFFFFu) ++shift;
    return shift;
}
