// A silent run (/S) shows no window and no message box at any time.
#pragma once

extern bool SilentRun;

// In a silent run the box is not shown: its caption and text go to the run's
// log and the result is true. Otherwise false: the caller shows its box.
bool DivertedBox(const char* caption, const char* text);
