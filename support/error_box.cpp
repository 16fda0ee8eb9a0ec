/*
 * Sends every error box to the test hook if one is set, else to the silent-run diversion, else
 * onto the screen.
 */
#include "support/error_box.h"

#include "platform/platform.h"
#include "support/silent_run.h"

ErrorBoxProc ErrorBoxHook = nullptr;

void ShowErrorBox(const ErrorBoxKind& kind, const Text& text, void* owner) {
    if (ErrorBoxHook)
        ErrorBoxHook(kind, text);
    else if (DivertedBox(kind.caption, text.c_str()))
        return;
    else
        PlatMessageBox(text.c_str(), kind.caption, kind.flags, kind.ownedByTopWindow, owner);
}
