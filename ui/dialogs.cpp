/*
 * Shows a modal text query from the DLG_QRY dialog resource and returns the edited value, and
 * centres dialogs over an owner. QueryText points the file-scope CurrentQuery at its local texts
 * for as long as DialogBoxParamW runs. The dialog procedure fills the controls from it on
 * WM_INITDIALOG and, on OK, copies the edit field back into it before QueryText hands it to the
 * caller.
 */
#include "ui/dialogs.h"

#include <windows.h>

#include "support/error_box.h"
#include "support/shutdown.h"
#include "ui/window_placement_rules.h"

#include "platform/win32/wide.h"

namespace {

constexpr int kPromptId = 8;
constexpr int kValueId = 9;
constexpr int kValueLimit = 998;

struct tDlgVars {
    Text Caption;
    Text Prompt;
    Text Value;
    HWND Owner;
};

// The dialog procedure has no other way to reach the query's texts: the
// dialog is created without an initial parameter.
tDlgVars* CurrentQuery = nullptr;

ClientRect WindowBox(HWND window) {
    RECT r = {};
    GetWindowRect(window, &r);
    return ClientRect{r.left, r.top, r.right, r.bottom};
}

void StartQuery(HWND dialog) {
    CenterDialog(nullptr, dialog);
    SetWindowTextUtf8(GetDlgItem(dialog, kPromptId), CurrentQuery->Prompt.c_str());
    SetWindowTextUtf8(GetDlgItem(dialog, kValueId), CurrentQuery->Value.c_str());
    SetWindowTextUtf8(dialog, CurrentQuery->Caption.c_str());
    SetFocus(GetDlgItem(dialog, kValueId));
}

void AcceptQuery(HWND dialog) {
    // 3 * 998 + 1 = 2995 bytes: kValueLimit characters at up to three UTF-8 bytes each, plus the
    // terminator.
    char buffer[3 * kValueLimit + 1];
    WindowTextUtf8(GetDlgItem(dialog, kValueId), buffer, sizeof buffer, kValueLimit);
    CurrentQuery->Value = buffer;
    EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK QueryDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        StartQuery(dialog);
        return TRUE;
    case WM_COMMAND:
        // Cancel, the close box and OK all end the dialog; only OK stores the value.
        if (LOWORD(wParam) == IDOK) AcceptQuery(dialog);
        if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDCANCEL);
        return FALSE;
    case WM_CLOSE:
        EndDialog(dialog, IDCANCEL);
        return FALSE;
    }
    return FALSE;
}

}  // namespace

bool QueryText(WindowHandle owner, const Text& caption, const Text& prompt, Text& value) {
    tDlgVars query = {caption, prompt, value, static_cast<HWND>(owner)};
    CurrentQuery = &query;
    INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), L"DLG_QRY", query.Owner, QueryDialogProc, 0);
    // Reset so that CenterDialog, when called outside a query, does not fall back to a finished
    // query's owner.
    CurrentQuery = nullptr;
    // On cancel or failure, value is left untouched.
    if (result != IDOK) return false;
    value = query.Value;
    return true;
}

void CenterDialog(WindowHandle reference, WindowHandle dialog) {
    HWND over = static_cast<HWND>(reference);
    // Fallback order: the given reference, then the open query's owner, then the desktop.
    if (!over && CurrentQuery) over = CurrentQuery->Owner;
    if (!over) over = GetDesktopWindow();
    ClientRect box = WindowBox(static_cast<HWND>(dialog));
    WindowOrigin at = CentredDialogOrigin(WindowBox(over), box);
    SetWindowPos(static_cast<HWND>(dialog), nullptr, at.x, at.y, box.right - box.left, box.bottom - box.top,
                 SWP_NOZORDER | SWP_FRAMECHANGED);
}

void ErrorBox(const Text& text) { ShowErrorBox(kFailedCallBox, text); }

void FailAndHalt(const Text& text) {
    // The text gets " Failed..." appended, and 1 is handed to ExitProgram.
    ShowErrorBox(kFatalBox, text + " Failed...");
    ExitProgram(1);
}
