// What the progress service decides without a window: its actions, the kinds
// of status line, the lines' texts and the spinner.
#pragma once

#include <cstdint>

#include "support/text.h"

enum ProgressAction : int32_t {
    kProgressBegin = 0,
    kProgressStepStart = 1,
    kProgressTick = 2,
    kProgressStatus = 3,
    kProgressPlain = 4,
    kProgressEnd = 5,
};
constexpr int32_t kLineKindError = 4;  // status line with the prefix "ERROR: "
constexpr int32_t kLineKindStep = 5;

// What a status line adds to the page body: a carriage return, "ERROR: " for
// the error kind, and the text.
Text StatusLineText(int32_t kind, const Text& text);
// The spinner's next character: | / - \ and round again; anything else stays.
char NextSpinnerChar(char current);
