#include "support/error_box.h"

#include "platform/platform.h"

ErrorBoxProc ErrorBoxHook = nullptr;

void ShowErrorBox(const ErrorBoxKind& kind, const Text& text) {
    if (ErrorBoxHook)
        ErrorBoxHook(kind, text);
    else
        PlatMessageBox(text.c_str(), kind.caption, kind.flags, kind.ownedByTopWindow);
}
