// The wizard buttons and page controls as pages set them; apart from the
// wizard's commands so that a program with pages of its own links only these.
#include "ui/page_buttons.h"

#include <windows.h>

#include "ui/wizard_rules.h"

namespace {

HWND Window(WindowHandle handle) { return static_cast<HWND>(handle); }
// Looks the slot up in SetupState's ControlSlots; an empty slot gives a null HWND.
HWND Slot(int slot) { return Window(SetupState.ControlSlots[slot]); }

// The record takes the new id and label even when the button has no window yet; only the window
// calls wait for a handle.
void ApplyButtonCode(WizardButton& button, const Text& code) {
    ButtonCode parsed = ParseButtonCode(code);
    HWND handle = Window(button.handle);
    // An empty code disables the button before hiding it, so the hidden button takes no input
    // either.
    if (!parsed.shown) {
        if (handle) {
            EnableWindow(handle, FALSE);
            ShowWindow(handle, SW_HIDE);
        }
        return;
    }
    if (parsed.hasId) {
        button.controlId = parsed.controlId;
        if (handle) SetWindowLongPtrA(handle, GWLP_ID, parsed.controlId);
    }
    if (!parsed.label.empty()) {
        button.label = parsed.label;
        if (handle) SetWindowTextA(handle, parsed.label.c_str());
    }
    if (!handle) return;
    EnableWindow(handle, TRUE);
    ShowWindow(handle, SW_SHOW);
    // Only a code with "~" restyles and focuses; other codes leave any earlier default style as it
    // was.
    if (parsed.makeDefault) {
        SendMessageA(handle, BM_SETSTYLE, BS_DEFPUSHBUTTON, 0);
        SetFocus(handle);
    }
}

}  // namespace

void SetWizardButtons(const Text& left, const Text& middle, const Text& right) {
    ApplyButtonCode(SetupState.WizardButtons[0], left);
    ApplyButtonCode(SetupState.WizardButtons[1], middle);
    ApplyButtonCode(SetupState.WizardButtons[2], right);
}

void HideAllPageControls() {
    // Walks every slot up to kControlSlotCount, skipping empty ones, then disables Browse, which
    // the destination page enables again.
    for (int slot = 1; slot <= kControlSlotCount; ++slot) {
        if (SetupState.ControlSlots[slot]) ShowWindow(Slot(slot), SW_HIDE);
    }
    EnableWindow(Slot(kSlotBrowse), FALSE);
}
