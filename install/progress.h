// Status lines on the copying page and the message pump of long work.
#pragma once

#include <cstdint>

#include "support/text.h"
#include "state/setup_state.h"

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

void ReportProgress(int32_t action, int32_t number = 0, const Text& text = Text());
// Synchronous full repaint, background included; nothing for an empty handle.
void RepaintWindow(WindowHandle window);
