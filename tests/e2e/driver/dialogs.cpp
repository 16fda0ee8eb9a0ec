/*
 * Reads and answers a process's dialogs of class #32770 through the window helpers, polling where
 * a dialog still has to appear.
 */
#include "driver.h"

namespace driver {

HWND WaitForDialog(DWORD processId, DWORD timeoutMs) { return WaitForWindow("#32770", processId, timeoutMs); }

std::string DialogCaption(HWND dialog) { return WindowText(dialog); }

std::string DialogMessage(HWND dialog) {
    std::string message;
    for (const Control& control : ListControls(dialog)) {
        // Only non-empty Static controls count, compared ignoring case, in the order ListControls
        // gives them.
        if (_stricmp(control.className.c_str(), "Static") != 0 || control.text.empty()) continue;
        if (!message.empty()) message += "\n";
        message += control.text;
    }
    return message;
}

bool PressDialogButton(HWND dialog, int id) { return ClickControl(dialog, id); }

bool CloseAnsweringYes(HWND window, DWORD processId, DWORD timeoutMs) {
    PostClose(window);
    DWORD start = GetTickCount();
    // Unsigned tick subtraction keeps the timeout right across wraparound; each pass answers Yes
    // to whatever dialog is up.
    while (IsWindow(window) && GetTickCount() - start < timeoutMs) {
        if (HWND question = FindTopWindow("#32770", processId)) PressDialogButton(question, IDYES);
        Sleep(50);
    }
    return !IsWindow(window);
}

}  // namespace driver
