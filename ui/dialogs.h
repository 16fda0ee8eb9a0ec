// Message and query dialogs outside the wizard pages.
#pragma once

#include "support/text.h"
#include "state/window_record.h"

// Modal one-line query on the "DLG_QRY" template; true on OK (value replaced).
bool QueryText(WindowHandle owner, const Text& caption, const Text& prompt, Text& value);
// Centres dialog over reference (the desktop when none), clamped at 0.
void CenterDialog(WindowHandle reference, WindowHandle dialog);
void ErrorBox(const Text& text);
// Shows text + " Failed..." and ends the program with exit code 1.
[[noreturn]] void FailAndHalt(const Text& text);
