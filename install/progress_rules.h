// What the progress service decides without a window: its actions, the kinds
// of status line, the lines' texts, the spinner and the bar.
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

constexpr uint32_t kSpinnerInterval = 100;
constexpr uint32_t kCopyReportInterval = 50;
// True when more than interval milliseconds lie between last and now; the
// tick count wraps after 49.7 days, and the difference still holds across it.
bool IntervalPassed(uint32_t now, uint32_t last, uint32_t interval);
// How far byte counts are shifted right so that the total fits the bar's
// signed 32-bit range.
int32_t BarShift(uint64_t total);
