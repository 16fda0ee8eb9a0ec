/*
 * Works another process's windows: clicks and close requests are posted, text is set by a send
 * with a time limit, and keys go through SendInput to the window in front.
 */
#include "driver.h"

namespace driver {

void ClickButton(HWND button) { PostMessageA(button, BM_CLICK, 0, 0); }

bool ClickControl(HWND parent, int id) {
    HWND control = GetDlgItem(parent, id);
    if (!control) return false;
    ClickButton(control);
    return true;
}

void SetEditText(HWND edit, const std::string& text) {
    DWORD_PTR ignored = 0;
    // If the target hangs, the call gives up after 2 seconds instead of blocking the driver; the
    // result is not checked.
    SendMessageTimeoutA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 2000, &ignored);
}

bool PressKey(HWND window, WORD virtualKey, bool alt) {
    SetForegroundWindow(window);
    INPUT keys[4] = {};
    int count = 0;
    auto add = [&](WORD key, DWORD flags) {
        keys[count].type = INPUT_KEYBOARD;
        keys[count].ki.wVk = key;
        keys[count].ki.dwFlags = flags;
        ++count;
    };
    // Alt goes down before the key and up after it, so count is 2 or 4.
    if (alt) add(VK_MENU, 0);
    add(virtualKey, 0);
    add(virtualKey, KEYEVENTF_KEYUP);
    if (alt) add(VK_MENU, KEYEVENTF_KEYUP);
    // This is true only when every event was inserted.
    return SendInput(count, keys, sizeof(INPUT)) == static_cast<UINT>(count);
}

HWND FocusedControl(HWND window) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    // Focus belongs to a GUI thread, so it is read from the thread that owns window; the result is
    // null when that fails.
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

void PostClose(HWND window) { PostMessageA(window, WM_CLOSE, 0, 0); }

}  // namespace driver
