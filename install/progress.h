// Status lines on the copying page and the message pump of long work.
#pragma once

#include <cstdint>

#include "install/progress_rules.h"
#include "state/window_record.h"
#include "support/text.h"

// The window whose page takes the status lines and shows the spinner and the
// bar; nullptr: the lines go only to the run's log.
void ShowProgressIn(WindowRecord* window);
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
