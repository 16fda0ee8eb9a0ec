// Status lines on the copying page and the message pump of long work.
#pragma once

#include <cstdint>

#include "install/progress_rules.h"
#include "state/setup_state.h"
#include "support/text.h"

void ReportProgress(int32_t action, int32_t number = 0, const Text& text = Text());
// Synchronous full repaint, background included; nothing for an empty handle.
void RepaintWindow(WindowHandle window);
