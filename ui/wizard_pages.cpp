// The five page routines. They run at every paint; the work of entering a page
// (its controls, its buttons and with them the default button's focus) runs
// once per visit, guarded by ControlsPage, so that a repaint leaves the focus
// where the user put it.
#include "ui/wizard_pages.h"

#include <windows.h>

#include "install/install_run.h"
#include "install/rollback_run.h"
#include "install/run_failures.h"
#include "script/setup_script.h"
#include "script/setup_variables.h"
#include "state/setup_state.h"
#include "support/files.h"
#include "support/paths.h"
#include "support/registry.h"
#include "ui/main_window.h"
#include "ui/page_controls.h"
#include "ui/wizard_rules.h"

#include "platform/win32/wide.h"

namespace {

// What the text box holds: setting a long text again at every paint cost
// seconds with a large welcome text.
Text TextBoxHolds;
bool CompletedShown = false;  // the completed state's controls are set up
// The folders as the pages last took them from their fields: seeded from the
// script's, handed to the run with the boxes when Next is pressed on the ready page.
Text ChosenDestination;
Text ChosenProgramFolder;

HWND Slot(int slot) { return static_cast<HWND>(MainWindowState().ControlSlots[slot]); }

Text FieldText(int slot) { return GetControlText(MainWindowState().ControlSlots[slot]); }

void SetFieldText(int slot, const Text& text) { SetWindowTextUtf8(Slot(slot), text.c_str()); }

// Returns false when the box held the text already.
bool SetTextBox(const Text& text) {
    if (TextBoxHolds == text) return false;
    TextBoxHolds = text;
    SetFieldText(kSlotTextBox, text);
    return true;
}

void ScrollToStart(int slot) {
    LRESULT first = SendMessageA(Slot(slot), EM_GETFIRSTVISIBLELINE, 0, 0);
    if (first > 0) SendMessageA(Slot(slot), EM_LINESCROLL, 0, -first);
}

void SelectAllOf(int slot) { SendMessageA(Slot(slot), EM_SETSEL, 0, 255); }

void Check(int slot) { SendMessageA(Slot(slot), BM_SETCHECK, BST_CHECKED, 0); }

// True the first time a page routine runs in a visit; marks the visit begun.
bool Entering(int32_t page) {
    if (MainWindowState().ControlsPage == page) return false;
    MainWindowState().ControlsPage = page;
    return true;
}

// What the script marked a box of the program-folder page with ('0' for the
// field, the list and the group box, which it cannot mark).
char ScriptMark(int slot) {
    return slot >= kSlotStartupIcon ? SetupScript.SpecialIconMarks[slot - kSlotStartupIcon] : '0';
}

void ShowNavigationButtons() { SetWizardButtons("< &Back", "~1", "1"); }

SummaryChoices CurrentChoices() {
    return SummaryChoices{ChosenDestination, ChosenProgramFolder, SetupScript.NoShortcuts, CheckedIcons()};
}

void FillExistingFolders() {
    SetupVariables.g = SpecialFolderPath(kCsidlPrograms);
    if (SetupVariables.g.empty()) return;
    TSearchRec rec;
    uint32_t found = SearchFirst(WithTrailingBackslash(SetupVariables.g) + "*.*", kAttrDirectory, rec);
    while (found == 0) {
        if ((rec.SearchAttr & kAttrDirectory) && rec.SearchName.front() != '.')
            SendMessageW(Slot(kSlotFolderList), LB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(static_cast<const wchar_t*>(Wide(rec.SearchName.c_str()))));
        found = SearchNext(rec);
    }
    SearchClose(rec);
}

}  // namespace

void FillFieldsOnce() {
    if (!SetupState.FirstWelcome) return;
    ChosenDestination = SetupVariables.a;
    ChosenProgramFolder = SetupVariables.i;
    SetFieldText(kSlotDestination, ChosenDestination);
    SetFieldText(kSlotProgramFolder, ChosenProgramFolder);
    Check(kSlotGroupBox);
    FillExistingFolders();
    SetupState.FirstWelcome = false;
}

void WelcomePage() {
    bool entering = Entering(kWelcomePage);
    if (entering) SetWizardButtons("", kNextButtonCode, kCancelButtonCode);
    MainWindowState().PageTitle = Text("Welcome to the ") + SetupVariables.n + " Setup program.";
    PaintPageFrame();
    if (entering) {
        HideAllPageControls();
        ChosenDestination = FieldText(kSlotDestination);
    }
    // A repaint scrolls the welcome text back to its start, as setting the
    // text at every paint always did.
    ShowWindow(Slot(kSlotTextBox), SW_SHOWNORMAL);
    if (!SetTextBox(SetupScript.WelcomeText)) ScrollToStart(kSlotTextBox);
}

void DestinationPage() {
    bool entering = Entering(kDestinationPage);
    if (entering) ShowNavigationButtons();
    MainWindowState().PageTitle = "Choose Destination Folder.";
    const Text& name = SetupVariables.n;
    MainWindowState().PageBody = Text("\r\rSetup will install ") + name +
                          " into the following folder, which it will create if necessary.\r\r"
                          "If you want to install " + name +
                          " in a different folder and/or drive, type the name of the folder below, or use \"Browse\" "
                          "to select an existing folder.\r\r\rInstall To:";
    PaintPageFrame();
    if (!entering) return;
    ChosenProgramFolder = FieldText(kSlotProgramFolder);
    HideAllPageControls();
    ShowWindow(Slot(kSlotDestination), SW_SHOWNORMAL);
    ShowWindow(Slot(kSlotBrowse), SW_SHOWNORMAL);
    EnableWindow(Slot(kSlotBrowse), TRUE);
    SetFieldText(kSlotDestination, ChosenDestination);
    SelectAllOf(kSlotDestination);
}

void ProgramFolderPage() {
    bool entering = Entering(kProgramFolderPage);
    if (entering) ShowNavigationButtons();
    MainWindowState().PageTitle = "Select Program Folder";
    MainWindowState().PageBody =
        "\r\rSetup will add program icons to the Program Folder listed below. You may type a new folder name, or "
        "select one from the existing Folders list. Click \"Next\" to continue.\r\rProgram Folders:\r\rExisting "
        "Folders:";
    if (entering) {
        // Coming from the destination page, what the user typed there would
        // otherwise be overwritten from ~a when they go back to it.
        ChosenDestination = FieldText(kSlotDestination);
        HideAllPageControls();
        BOOL group = IsChecked(kSlotGroupBox) ? TRUE : FALSE;
        EnableWindow(Slot(kSlotProgramFolder), group);
        EnableWindow(Slot(kSlotFolderList), group);
        for (int slot = kSlotProgramFolder; slot <= kSlotProgramsMenuIcon; ++slot) {
            if (ScriptMark(slot) != 'H') ShowWindow(Slot(slot), SW_SHOWNORMAL);
        }
        for (int slot = kSlotProgramFolder; slot <= kSlotProgramsMenuIcon; ++slot) {
            if (ScriptMark(slot) == '1') Check(slot);
        }
        SetFieldText(kSlotProgramFolder, ChosenProgramFolder);
        SelectAllOf(kSlotProgramFolder);
    }
    PaintPageFrame();
}

void ReadyPage() {
    bool entering = Entering(kReadyPage);
    if (entering) ShowNavigationButtons();
    MainWindowState().PageTitle = "Start Copying Files";
    MainWindowState().PageBody =
        "\r\rSetup has enough information to start copying the program files.\rIf you want to review or change any "
        "settings, click \"Back\".If you are satisfied with the settings, click \"Next\" to begin copying "
        "files.\r\rCurrent Settings:";
    if (entering) {
        if (!SetupState.AutoMode) {
            ChosenProgramFolder = FieldText(kSlotProgramFolder);
            ChosenDestination = FieldText(kSlotDestination);
        } else {
            Check(kSlotGroupBox);
            for (int slot = kSlotProgramFolder; slot <= kSlotProgramsMenuIcon; ++slot) {
                if (ScriptMark(slot) == '1') Check(slot);
            }
        }
        HideAllPageControls();
        ShowWindow(Slot(kSlotSummary), SW_SHOWNORMAL);
        SetFieldText(kSlotSummary, BuildSummary(CurrentChoices()));
    }
    PaintPageFrame();
}

InstallChoices ChoicesForTheRun() { return InstallChoices{ChosenDestination, ChosenProgramFolder, CheckedIcons()}; }

void ChooseDestination(const Text& folder) { ChosenDestination = folder; }

void CopyingPage() {
    MainWindowState().PageTitle = "Copying Files";
    if (Entering(kCopyingPage)) {
        // Once per visit: hidden at every paint, a failed run's log box came
        // back at each paint, which asked for the next one without end. The
        // run's spinner and bar (slots 12, 13) are never hidden here.
        HideAllPageControls();
        CompletedShown = false;
        MainWindowState().PageBody = "\r\rCopying...\r";
        SetupState.InstallPending = kInstallRequested;
    }
    if (SetupState.InstallPending == kInstallRequested) {
        SetWizardButtons("", "", "");
        PaintPageFrame();
        return;
    }
    // A run that was put back completed nothing, whether or not a line failed.
    RunOutcome outcome = LastRunOutcome();
    bool failed = InstallFailed() || outcome == RunOutcome::RolledBack || outcome == RunOutcome::Cancelled;
    MainWindowState().PageTitle = outcome == RunOutcome::Cancelled    ? Text(kCancelledLine)
                                  : outcome == RunOutcome::RolledBack ? Text(kRolledBackLine)
                                                                      : CompletedTitle(failed);
    MainWindowState().PageBody = WithClosingSentence(MainWindowState().PageBody, SetupScript.NoShortcuts, failed);
    if (!CompletedShown) {
        // Once: later paints leave the controls and the user's focus alone, so
        // the ERROR lines can be selected and scrolled.
        CompletedShown = true;
        if (failed) {
            // The painted body runs off the page after a few lines; the scrolling
            // text box keeps every ERROR line in reach.
            ShowWindow(Slot(kSlotTextBox), SW_SHOWNORMAL);
            SetTextBox(BodyAsBoxText(MainWindowState().PageBody));
        }
        SetWizardButtons("", "", kOkButtonCode);
    }
    if (failed) {
        // The box holds the log; painted beneath it as well, its first lines would show above the box.
        Text body = MainWindowState().PageBody;
        MainWindowState().PageBody = Text();
        PaintPageFrame();
        MainWindowState().PageBody = body;
        return;
    }
    PaintPageFrame();
}
