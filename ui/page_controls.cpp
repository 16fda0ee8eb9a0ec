/*
 * Drives the three wizard buttons and the page controls kept in the main window's record, for both
 * the page routines and the command handler. Each button code goes through ParseButtonCode and is
 * applied to the button's record and, once it exists, its window. HideAllPageControls hides the
 * page slots and disables Browse, and CheckedIcons reads the program-folder page's boxes back
 * through IsChecked.
 */
#include "ui/page_controls.h"

#include <windows.h>

#include "ui/main_window.h"
#include "ui/wizard_rules.h"

#include "platform/win32/wide.h"

namespace {

HWND Window(WindowHandle handle) { return static_cast<HWND>(handle); }

void ApplyButtonCode(WizardButton& button, const Text& code) {
    ButtonCode parsed = ParseButtonCode(code);
    HWND handle = Window(button.handle);
    // An empty code disables before hiding, so the hidden button takes no input.
    if (!parsed.shown) {
        if (handle) {
            EnableWindow(handle, FALSE);
            ShowWindow(handle, SW_HIDE);
        }
        return;
    }
    if (parsed.hasId) {
        button.controlId = parsed.controlId;
        if (handle) SetWindowLongPtrW(handle, GWLP_ID, parsed.controlId);
    }
    if (!parsed.label.empty()) {
        button.label = parsed.label;
        if (handle) SetWindowTextUtf8(handle, parsed.label.c_str());
    }
    if (!handle) return;
    EnableWindow(handle, TRUE);
    ShowWindow(handle, SW_SHOW);
    // Only a "~" code restyles and focuses; other codes keep any earlier default style.
    if (parsed.makeDefault) {
        SendMessageA(handle, BM_SETSTYLE, BS_DEFPUSHBUTTON, 0);
        SetFocus(handle);
    }
}

}  // namespace

void SetWizardButtons(const Text& left, const Text& middle, const Text& right) {
    ApplyButtonCode(MainWindowState().WizardButtons[0], left);
    ApplyButtonCode(MainWindowState().WizardButtons[1], middle);
    ApplyButtonCode(MainWindowState().WizardButtons[2], right);
}

void HideAllPageControls() {
    // Slots 12 and 13 belong to the install run's progress, which shows them
    // while the copying page repaints itself during the run.
    for (int slot = 1; slot <= kSlotSummary; ++slot) {
        if (MainWindowState().ControlSlots[slot]) ShowWindow(Window(MainWindowState().ControlSlots[slot]), SW_HIDE);
    }
    // Browse stays disabled even while hidden; DestinationPage enables it again when the page is
    // entered.
    EnableWindow(Window(MainWindowState().ControlSlots[kSlotBrowse]), FALSE);
}

IconChoices CheckedIcons() {
    IconChoices choices;
    choices.group = IsChecked(kSlotGroupBox);
    // special[k] reads slot kSlotStartupIcon + k, so the four icon boxes must keep consecutive
    // slots in the order of BuildSummary's lines.
    for (int k = 0; k < kSpecialIconCount; ++k) choices.special[k] = IsChecked(kSlotStartupIcon + k);
    return choices;
}
