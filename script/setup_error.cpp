/*
 * Forwards a "Setup Error" text to the installed hook, if any.
 */
#include "script/setup_error.h"

SetupErrorProc SetupErrorHook = nullptr;

void ShowSetupError(const char* text) {
    if (SetupErrorHook) SetupErrorHook(text);
}
