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
