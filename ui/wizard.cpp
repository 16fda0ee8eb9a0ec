// Dispatcher, buttons and commands of the wizard: the hooks the main window calls.
#include "ui/wizard.h"

#include <windows.h>

#include "install/install_run.h"
#include "script/setup_script.h"
#include "state/setup_state.h"
#include "support/error_box.h"
#include "ui/folder_browser.h"
#include "ui/main_window.h"
#include "ui/page_controls.h"
#include "ui/wizard_pages.h"
#include "ui/wizard_rules.h"

#include "platform/win32/wide.h"

namespace {

HWND Window(WindowHandle handle) { return static_cast<HWND>(handle); }
HWND Slot(int slot) { return Window(MainWindowState().ControlSlots[slot]); }

void AskToCancel() {
    // On the copying page the window closes at once, without the question.
    if (SetupState.WizardPage == kCopyingPage) {
        EndMainWindow();
        return;
    }
    int answer = MessageBoxW(Window(MainWindowState().MainWindowHandle), L"Do you wish to cancel this Setup?", L"Question",
                             MB_YESNO | MB_ICONQUESTION);
    if (answer == IDYES) EndMainWindow();
}

void GoToPage(int32_t page) {
    // Made when Next is pressed on the ready page; the run starts only then.
    InstallChoices choices = ChoicesForTheRun();
    // A refused move returns before WizardPage changes, so the wizard stays on the page it was on
    // and RunPendingInstall is not called.
    if (RefusesCopying(page, choices.destination)) {
        ErrorBoxKind box = kRefusedInputBox;
        box.caption = MainWindowState().WindowCaption.c_str();
        ShowErrorBox(box, "Please choose a destination folder.", Window(MainWindowState().MainWindowHandle));
        return;
    }
    // Every accepted move, Back included, hands the choices taken before the check to
    // RunPendingInstall.
    SetupState.WizardPage = page;
    RunPendingInstall(choices, MainWindowState());
}

PageSkips Skips() { return PageSkips{SetupScript.SkipDestination, SetupScript.NoShortcuts}; }

void Browse() {
    // The browser starts at the folder currently typed in the destination field; an empty answer
    // leaves the field and the chosen destination unchanged.
    Text chosen = BrowseForFolder(MainWindowState().MainWindowHandle, GetControlText(MainWindowState().ControlSlots[kSlotDestination]),
                                  Text(), MainWindowState().ControlFont);
    if (chosen.empty()) return;
    ChooseDestination(chosen);
    SetWindowTextUtf8(Slot(kSlotDestination), chosen.c_str());
}

void EnableProgramFolderChoice() {
    // The field and the list follow the group box: both are enabled only while it is ticked.
    BOOL on = IsChecked(kSlotGroupBox) ? TRUE : FALSE;
    EnableWindow(Slot(kSlotProgramFolder), on);
    EnableWindow(Slot(kSlotFolderList), on);
}

void TakeListSelection() {
    HWND list = Slot(kSlotFolderList);
    LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR) return;
    wchar_t name[MAX_PATH + 1];
    LRESULT length = SendMessageW(list, LB_GETTEXTLEN, index, 0);
    // LB_ERR means nothing is selected; a name longer than MAX_PATH would not fit the buffer,
    // which holds MAX_PATH characters and the terminator, so it is ignored.
    if (length == LB_ERR || length > MAX_PATH) return;
    SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(name));
    SetWindowTextW(Slot(kSlotProgramFolder), name);
}

using PageRoutine = void (*)();
// Indexed by page number; entry 0 is empty, and ShowCurrentPage's range check keeps it and any
// out-of-range page from being called.
constexpr PageRoutine kPages[] = {nullptr, WelcomePage, DestinationPage, ProgramFolderPage, ReadyPage, CopyingPage};
static_assert(sizeof kPages / sizeof kPages[0] == kLastPage + 1, "one routine per page, by number");

}  // namespace

void ShowCurrentPage() {
    int32_t page = SetupState.WizardPage;
    if (page < kFirstPage || page > kLastPage) return;
    // Runs before the routine so that whichever page paints first finds the fields already filled.
    FillFieldsOnce();
    kPages[page]();
}

intptr_t WizardCommand(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (LOWORD(wParam)) {
    case kNextButtonId:
        GoToPage(NextPage(SetupState.WizardPage, SetupState.LastPage, Skips()));
        return 0;
    case kBackButtonId:
        GoToPage(BackPage(SetupState.WizardPage, Skips()));
        return 0;
    case kCancelButtonId:
    // IDCANCEL, which the dialog manager sends for Escape, asks the same question as Cancel.
    case IDCANCEL:
        AskToCancel();
        return 0;
    case kOkButtonId:
        EndMainWindow();
        return 0;
    case kBrowseButtonId:
        Browse();
        return 0;
    case kGroupBoxId:
        EnableProgramFolderChoice();
        return 0;
    case kSharedBoxId:
        // Only a selection change copies the list's name into the program folder field; other
        // notifications from that id are ignored.
        if (HIWORD(wParam) == LBN_SELCHANGE) TakeListSelection();
        return 0;
    default:
        return DefDlgProcW(Window(window), message, wParam, lParam);
    }
}
