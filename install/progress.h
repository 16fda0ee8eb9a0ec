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
// The file copy's bytes for the progress bar (slot 12), made for the run by the
// total: the total once before the first file, then the bytes copied so far.
// Between files and within a large one, the bytes also keep the window
// answering and the spinner turning, at most every 50 ms; now reports at once.
void ReportCopyTotal(uint64_t total);
void ReportCopyBytes(uint64_t copied, bool now = false);
// The milliseconds clock of the spinner and the bar; nullptr restores the
// platform's tick count.
using ProgressClock = uint32_t (*)();
void SetProgressClock(ProgressClock clock);
// Synchronous full repaint, background included; nothing for an empty handle.
void RepaintWindow(WindowHandle window);
