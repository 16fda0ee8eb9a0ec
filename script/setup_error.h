// The "Setup Error" message of the script subsystem. The box itself is drawn by
// whoever installs the hook (start-up does, with MessageBoxA); without a hook
// the message is dropped, which is what tests and tools want.
#pragma once

using SetupErrorProc = void (*)(const char* text);
extern SetupErrorProc SetupErrorHook;

void ShowSetupError(const char* text);
