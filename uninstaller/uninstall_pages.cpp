#include "uninstaller/uninstall_pages.h"

#include <windows.h>

#include "install/progress.h"
#include "support/paths.h"
#include "ui/main_window.h"
#include "ui/page_controls.h"
#include "uninstall/removal_run.h"
#include "uninstall/log_reader.h"

namespace {

enum UninstallPage : int32_t { kChoose = 1, kConfirm, kRemoving, kResult };
enum : int { kNextId = 2002, kCancelId = 2003, kOkId = 2004, kListId = 3011 };

struct UninstallSession {
    const LogCandidates* candidates = nullptr;
    SystemFolders system;
    Text ownPath;
    Text logPath;
    UninstallLogRecord log;
    RemovalOutcome outcome;
    int exitCode = kExitCancelled;
    Text shownReport;
};
UninstallSession* Session = nullptr;

HWND Slot(int slot) { return static_cast<HWND>(SetupState.ControlSlots[slot]); }
HWND MainWindow() { return static_cast<HWND>(SetupState.MainWindowHandle); }

// True the first time a page routine runs in a visit.
bool Entering(int32_t page) {
    if (SetupState.ControlsPage == page) return false;
    SetupState.ControlsPage = page;
    return true;
}

void GoTo(int32_t page) {
    SetupState.WizardPage = page;
    RepaintWindow(SetupState.MainWindowHandle);
}

// The window's close request comes back here as IDCANCEL; this ends it.
void Close() { EndMainWindow(); }

void ChoosePage() {
    SetWizardButtons("", "~&Next >", "&Cancel");
    SetupState.PageTitle = "Choose the application to remove";
    SetupState.PageBody =
        "\r\rSeveral applications were installed with this uninstaller.\rSelect the one to "
        "remove and click \"Next\".";
    PaintPageFrame();
    if (!Entering(kChoose)) return;
    HideAllPageControls();
    HWND list = Slot(kSlotFolderList);
    for (int32_t k = 0; k < Session->candidates->count; ++k) {
        LRESULT at = SendMessageA(list, LB_ADDSTRING, 0,
                                  reinterpret_cast<LPARAM>(Session->candidates->names[k].c_str()));
        SendMessageA(list, LB_SETITEMDATA, at, k);
    }
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    ShowWindow(list, SW_SHOWNORMAL);
}

void ConfirmPage() {
    SetWizardButtons("", "~&Yes", "&No");
    SetupState.PageTitle = Session->log.n + " Uninstall";
    SetupState.PageBody = "\r\rRemove " + Session->log.n + " and all of its components?";
    PaintPageFrame();
    if (Entering(kConfirm)) HideAllPageControls();
}

void RemovingPage() {
    SetupState.PageTitle = "Removing " + Session->log.n;
    PaintPageFrame();
    if (Entering(kRemoving)) {
        HideAllPageControls();
        SetWizardButtons("", "", "");
    }
}

void ResultPage() {
    bool failed = Session->outcome.errors > 0;
    SetupState.PageTitle = ClosingLine(failed);
    SetupState.PageBody = Text();
    if (Entering(kResult)) {
        HideAllPageControls();
        SetWizardButtons("", "", "2004~&OK");
    }
    // The report goes into the scrolling box, where every line can be read and copied.
    ShowWindow(Slot(kSlotTextBox), SW_SHOWNORMAL);
    if (Session->shownReport != Session->outcome.report) {
        Session->shownReport = Session->outcome.report;
        SetWindowTextA(Slot(kSlotTextBox), Session->shownReport.c_str());
    }
    PaintPageFrame();
}

using PageRoutine = void (*)();
constexpr PageRoutine kPages[] = {nullptr, ChoosePage, ConfirmPage, RemovingPage, ResultPage};

void PaintPage() {
    int32_t page = SetupState.WizardPage;
    if (page >= kChoose && page <= kResult) kPages[page]();
}

// The window shows the steps, what was kept and what failed; every removed
// file is in the result's report.
void ShowLine(RemovalLineKind kind, const Text& text) {
    if (kind == RemovalLineKind::Error)
        ReportProgress(kProgressStatus, kLineKindError, text);
    else if (kind != RemovalLineKind::Removed)
        ReportProgress(kProgressStatus, 0, text);
}

void Spin() { ReportProgress(kProgressTick); }

void Remove() {
    SetupState.PageBody = "\r\r";
    GoTo(kRemoving);
    ReportProgress(kProgressBegin);
    SetCursor(static_cast<HCURSOR>(SetupState.WaitCursor));
    RemovalReporter reporter;
    reporter.line = ShowLine;
    reporter.tick = Spin;
    Session->outcome = RemoveInstallation(Session->log, Session->logPath, Session->system, Session->ownPath, reporter);
    ReportProgress(kProgressEnd);
    SetCursor(static_cast<HCURSOR>(SetupState.ArrowCursor));
    Session->exitCode = Session->outcome.errors > 0 ? kExitWithErrors : kExitComplete;
    GoTo(kResult);
}

bool LoadLog(const Text& path) {
    Text why;
    LogStatus status = ReadUninstallLog(path, Session->log, &why);
    if (status == LogStatus::Ok) {
        Session->logPath = path;
        SetupState.WindowCaption = Session->log.n + " Uninstall";
        SetWindowTextA(MainWindow(), SetupState.WindowCaption.c_str());
        return true;
    }
    if (status == LogStatus::Missing) {
        ShowUninstallMessage("Uninstall", "The uninstall log " + path + " was not found. Nothing was removed.");
        Session->exitCode = kExitNoLog;
        return false;
    }
    ShowUninstallMessage("Uninstall", "The uninstall log " + path + " cannot be used (" +
                                          (why.empty() ? Text("it cannot be read") : why) + "). Nothing was removed.");
    Session->exitCode = kExitBadLog;
    return false;
}

void TakeChoice() {
    HWND list = Slot(kSlotFolderList);
    LRESULT at = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (at == LB_ERR) return;
    int32_t k = static_cast<int32_t>(SendMessageA(list, LB_GETITEMDATA, at, 0));
    if (k < 0 || k >= Session->candidates->count) return;
    if (LoadLog(Session->candidates->paths[k]))
        GoTo(kConfirm);
    else
        Close();
}

intptr_t UninstallCommand(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    int32_t page = SetupState.WizardPage;
    switch (LOWORD(wParam)) {
    case kNextId:
        if (page == kChoose)
            TakeChoice();
        else if (page == kConfirm)
            Remove();
        return 0;
    case kCancelId:
    case IDCANCEL:
        // Nothing stops a removal half-way; the result page closes like OK.
        if (page != kRemoving) Close();
        return 0;
    case kOkId: Close(); return 0;
    case kListId:
        if (page == kChoose && HIWORD(wParam) == LBN_DBLCLK) TakeChoice();
        return 0;
    default: return DefDlgProcA(static_cast<HWND>(window), message, wParam, lParam);
    }
}

}  // namespace

void ShowUninstallMessage(const Text& caption, const Text& text) {
    MessageBoxA(MainWindow(), text.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

int RunUninstallWindow(const Text& logPath, const LogCandidates& candidates, const SystemFolders& system,
                       const Text& ownPath) {
    UninstallSession session;  // lives as long as the window, whose message loop runs below
    Session = &session;
    session.candidates = &candidates;
    session.system = system;
    session.ownPath = ownPath;
    UseWizardLayout();
    SetupState.WindowClassName = "MorvelUninstall";
    SetupState.WindowCaption = "Uninstall";
    SetupState.PaintHook = PaintPage;
    SetupState.CommandHook = UninstallCommand;
    SetupState.WizardPage = kChoose;
    if (!logPath.empty()) {
        if (!LoadLog(logPath)) return session.exitCode;
        SetupState.WizardPage = kConfirm;
    }
    RunMessageLoop();
    return session.exitCode;
}
