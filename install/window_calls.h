// The few window-manager calls of the install run, kept apart so that the run
// itself reads without Win32 types.
#pragma once

#include "state/window_record.h"

void ShowCursorNow(CursorHandle cursor);
// Waits, answering only what other threads and programs send to the window
// meanwhile (the page itself is not run, nothing is taken from the queue).
void PauseAnsweringSentMessages(uint32_t milliseconds);
// Sends WM_CLOSE; the window handles it before the call returns.
void CloseWindowNow(WindowHandle window);
bool IsLiveWindow(WindowHandle window);
// A small visible label for the spinner in the row of the wizard buttons, which
// are hidden while files are copied; nullptr without a parent window. dpi: the
// parent's density.
WindowHandle CreateSpinnerLabel(WindowHandle parent, int32_t dpi, FontHandle font, const char* text);
void DestroyWindowIfAny(WindowHandle window);
// A visible common-controls progress bar under the copying page's status
// lines; nullptr without a parent window.
WindowHandle CreateProgressBar(WindowHandle parent, int32_t dpi);
// Range 0..range, position 0; nothing for an empty handle.
void SetBarRange(WindowHandle bar, int32_t range);
void SetBarPosition(WindowHandle bar, int32_t position);
// Takes at most one message from the queue and dispatches it; a quit request
// is held back for RestoreQuitRequest instead of being lost.
void DispatchOneMessage();
// Dispatches what waits in the queue, the same way, up to a bound that a
// message posting itself again cannot turn into a hang.
void DispatchPendingMessages();
// Posts the quit request again when a tick took it, or when the main window
// went away during the run, so that the program ends instead of waiting.
void RestoreQuitRequest(bool mainWindowGone);
