/*
 * Finds top-level windows by class and process, and waits for windows to appear or disappear by
 * polling every 50 ms. It also records a window's descendant controls as Control records holding
 * their geometry, styles, visibility, text and button check state. Window text and check state are
 * read with SendMessageTimeoutA and a 2-second limit, so a hung target cannot block the caller.
 * The enumeration callbacks receive their state through the LPARAM pointer.
 */
#include "driver.h"

#include <sstream>

namespace driver {
namespace {

// Shared with MatchTopWindow through EnumWindows; found stays null when nothing matches.
struct TopWindowSearch {
    const char* className;
    DWORD processId;
    HWND found;
};

BOOL CALLBACK MatchTopWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<TopWindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // A processId of zero accepts windows of any process.
    if (search->processId && owner != search->processId) return TRUE;
    if (ClassName(window) != search->className) return TRUE;
    search->found = window;
    // Returning FALSE stops the enumeration at the first match.
    return FALSE;
}

BOOL CALLBACK CollectControl(HWND window, LPARAM param) {
    auto* controls = reinterpret_cast<std::vector<Control>*>(param);
    HWND parent = GetParent(window);
    Control control;
    control.handle = window;
    control.className = ClassName(window);
    control.id = GetDlgCtrlID(window);
    GetWindowRect(window, &control.rect);
    // Converts the screen rectangle to the parent's client coordinates, treating the RECT as two
    // POINTs.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&control.rect), 2);
    control.style = GetWindowLongA(window, GWL_STYLE);
    control.exStyle = GetWindowLongA(window, GWL_EXSTYLE);
    control.visible = IsWindowVisible(window) != 0;
    control.enabled = IsWindowEnabled(window) != 0;
    control.text = WindowText(window);
    // A check of -1 marks a control that is not a button; a button whose BM_GETCHECK times out
    // reads as 0.
    control.check = -1;
    if (_stricmp(control.className.c_str(), "Button") == 0) {
        DWORD_PTR state = 0;
        SendMessageTimeoutA(window, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &state);
        control.check = static_cast<int>(state);
    }
    controls->push_back(control);
    return TRUE;
}

}  // namespace

std::string ClassName(HWND window) {
    char name[256] = "";
    // The buffer starts empty, so a failed call returns an empty name.
    GetClassNameA(window, name, sizeof name);
    return name;
}

HWND FindTopWindow(const char* className, DWORD processId) {
    TopWindowSearch search = {className, processId, nullptr};
    EnumWindows(MatchTopWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitForWindow(const char* className, DWORD processId, DWORD timeoutMs) {
    // The unsigned difference GetTickCount() - start stays correct across the counter's
    // wraparound.
    DWORD start = GetTickCount();
    for (;;) {
        if (HWND window = FindTopWindow(className, processId)) return window;
        if (GetTickCount() - start > timeoutMs) return nullptr;
        Sleep(50);
    }
}

bool WaitForWindowGone(HWND window, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    while (IsWindow(window)) {
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(50);
    }
    return true;
}

// A timeout keeps a hung installer from hanging the driver too.
std::string WindowText(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) return std::string();
    // One extra character leaves room for the terminating null that WM_GETTEXT writes.
    std::string text(length + 1, '\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(&text[0]), SMTO_ABORTIFHUNG, 2000,
                        &copied);
    // The length that was reported is only an upper bound, so the string is cut to what was
    // actually copied; a failed WM_GETTEXT leaves copied at 0 and an empty string.
    text.resize(copied);
    return text;
}

std::vector<Control> ListControls(HWND parent) {
    std::vector<Control> controls;
    // EnumChildWindows visits all descendants, not only direct children, so each rectangle is
    // relative to that control's own parent.
    EnumChildWindows(parent, CollectControl, reinterpret_cast<LPARAM>(&controls));
    return controls;
}

const Control* FindControl(const std::vector<Control>& controls, int id) {
    // Returns the first control with that id, as a pointer into controls that is valid only while
    // that vector is unchanged.
    for (const Control& control : controls)
        if (control.id == id) return &control;
    return nullptr;
}

std::string DescribeControls(const std::vector<Control>& controls) {
    std::ostringstream out;
    for (const Control& c : controls) {
        out << c.id << ' ' << c.className << " (" << c.rect.left << ',' << c.rect.top << ")-(" << c.rect.right << ','
            << c.rect.bottom << ')' << (c.visible ? " visible" : " hidden") << (c.enabled ? "" : " disabled");
        // The check state appears only for buttons, since other controls keep -1.
        if (c.check >= 0) out << " check=" << c.check;
        out << " \"" << c.text << "\"\n";
    }
    return out.str();
}

}  // namespace driver
