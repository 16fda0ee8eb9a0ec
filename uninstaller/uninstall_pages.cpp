/*
 * Drives the uninstaller's wizard window. RunUninstallWindow fills a session on its stack, points
 * the file-wide Session at it and hooks PaintPage and UninstallCommand into the main window. Pages
 * then switch by setting Session->page and repainting. A named log opens on Confirm, otherwise
 * Choose lists the candidates. Next loads the chosen log, Next again runs Remove through Removing
 * to Result, and OK or Cancel ends the loop; the session's log status and end give the exit code.
 */
#include "uninstaller/uninstall_pages.h"

#include <windows.h>

#include "platform/win32/wide.h"

#include "install/progress.h"
#include "support/error_box.h"
#include "support/paths.h"
#include "ui/main_window.h"
#include "ui/page_controls.h"
#include "uninstall/data_proof.h"
#include "uninstall/removal_run.h"
#include "uninstall_data/log_reader.h"
#include "uninstaller/exit_code_rules.h"

namespace {

// Values start at 1 so they index kPages directly, whose slot 0 is empty.
enum UninstallPage : int32_t { kChoose = 1, kConfirm, kRemoving, kResult };

// logStatus and end feed the exit code; shownReport is the text last put in the text box.
struct UninstallSession {
    WindowRecord* window = nullptr;  // the main window's record, handed over by the window
    int32_t page = kChoose;
    const LogCandidates* candidates = nullptr;
    SystemFolders system;
    Text ownPath;
    Text* afterOwnEnd = nullptr;
    Text logPath;
    UninstallLogRecord log;
    RemovalOutcome outcome;
    LogStatus logStatus = LogStatus::Ok;
    RemovalEnd end = RemovalEnd::Cancelled;
    Text shownReport;
};
// Set only by RunUninstallWindow; every routine below reaches the session through it, so they work
// only while that call runs.
UninstallSession* Session = nullptr;

WindowRecord& Window() { return *Session->window; }

HWND Slot(int slot) { return static_cast<HWND>(Window().ControlSlots[slot]); }
HWND MainWindow() { return static_cast<HWND>(Window().MainWindowHandle); }

// True the first time a page routine runs in a visit.
bool Entering(int32_t page) {
    // Page routines run on every repaint; ControlsPage remembers which page last set up its
    // controls, so setup happens once per visit.
    if (Window().ControlsPage == page) return false;
    Window().ControlsPage = page;
    return true;
}

// The new page's routine runs from the paint this causes, through PaintPage.
void GoTo(int32_t page) {
    Session->page = page;
    RepaintWindow(Window().MainWindowHandle);
}

// The window's close request comes back here as IDCANCEL; this ends it.
void Close() { EndMainWindow(); }

void ChoosePage() {
    SetWizardButtons("", kNextButtonCode, kCancelButtonCode);
    Window().PageTitle = "Choose the application to remove";
    Window().PageBody =
        "\r\rSeveral applications were installed with this uninstaller.\rSelect the one to "
        "remove and click \"Next\".";
    PaintPageFrame();
    // Title, body and buttons are redone each paint; the list is filled only on entry, so repaints
    // don't add the names again.
    if (!Entering(kChoose)) return;
    HideAllPageControls();
    HWND list = Slot(kSlotFolderList);
    for (int32_t k = 0; k < Session->candidates->count; ++k) {
        Wide name(Session->candidates->names[k].c_str());
        LRESULT at = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const wchar_t*>(name)));
        // Each entry keeps its candidate index as item data, so TakeChoice finds the right log
        // whatever position the list box gives the string.
        SendMessageA(list, LB_SETITEMDATA, at, k);
    }
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    ShowWindow(list, SW_SHOWNORMAL);
}

void ConfirmPage() {
    SetWizardButtons("", "~&Yes", "&No");
    Window().PageTitle = Session->log.n + " Uninstall";
    Window().PageBody = "\r\rRemove " + Session->log.n + " and all of its components?";
    PaintPageFrame();
    if (Entering(kConfirm)) HideAllPageControls();
}

void RemovingPage() {
    Window().PageTitle = "Removing " + Session->log.n;
    PaintPageFrame();
    if (Entering(kRemoving)) {
        HideAllPageControls();
        SetWizardButtons("", "", "");
    }
}

void ResultPage() {
    bool failed = Session->outcome.errors > 0;
    Window().PageTitle = ClosingLine(failed);
    Window().PageBody = Text();
    if (Entering(kResult)) {
        HideAllPageControls();
        SetWizardButtons("", "", kOkButtonCode);
    }
    // The report goes into the scrolling box, where every line can be read and copied.
    ShowWindow(Slot(kSlotTextBox), SW_SHOWNORMAL);
    // The box is refilled only when the report differs from what it shows, not on every repaint.
    if (Session->shownReport != Session->outcome.report) {
        Session->shownReport = Session->outcome.report;
        SetWindowTextUtf8(Slot(kSlotTextBox), Session->shownReport.c_str());
    }
    PaintPageFrame();
}

using PageRoutine = void (*)();
constexpr PageRoutine kPages[] = {nullptr, ChoosePage, ConfirmPage, RemovingPage, ResultPage};

void PaintPage() {
    int32_t page = Session->page;
    if (page >= kChoose && page <= kResult) kPages[page]();
}

// The window shows the steps, what was kept and what failed; every removed
// file is in the result's report.
void ShowLine(RemovalLineKind kind, const Text& text) {
    // Removed lines are dropped, errors are tagged with kLineKindError, and every other kind goes
    // to the status untagged.
    if (kind == RemovalLineKind::Error)
        ReportProgress(kProgressStatus, kLineKindError, text);
    else if (kind != RemovalLineKind::Removed)
        ReportProgress(kProgressStatus, 0, text);
}

void Spin() { ReportProgress(kProgressTick); }

void Remove() {
    // The whole removal runs within the Next command: the removing page is set up before
    // RemoveInstallation and the result page after it returns.
    Window().PageBody = "\r\r";
    GoTo(kRemoving);
    ReportProgress(kProgressBegin);
    SetCursor(static_cast<HCURSOR>(Window().WaitCursor));
    RemovalReporter reporter;
    reporter.line = ShowLine;
    reporter.tick = Spin;
    // false where the silent run passes true; the last argument asks for the after-own-end list
    // only when a copy runs this.
    Session->outcome = RemoveInstallation(Session->log, Session->logPath, Session->system, Session->ownPath, reporter,
                                          false, Session->afterOwnEnd != nullptr);
    if (Session->afterOwnEnd) *Session->afterOwnEnd = Session->outcome.afterOwnEnd;
    ReportProgress(kProgressEnd);
    SetCursor(static_cast<HCURSOR>(Window().ArrowCursor));
    Session->end = RemovalEndOf(Session->outcome);
    GoTo(kResult);
}

bool LoadLog(const Text& path) {
    Text why;
    LogStatus status = ReadUninstallLog(path, Session->log, &why);
    // Unlike the silent removal, a log read here must also pass ProveUninstallData before it is
    // accepted.
    if (status == LogStatus::Ok) status = ProveUninstallData(path, Session->log, &why);
    // Kept on failure too, so the exit code tells why nothing was removed.
    Session->logStatus = status;
    if (status == LogStatus::Ok) {
        Session->logPath = path;
        Window().WindowCaption = Session->log.n + " Uninstall";
        SetWindowTextUtf8(MainWindow(), Window().WindowCaption.c_str());
        return true;
    }
    if (status == LogStatus::Missing) {
        ShowErrorBox(kUninstallMessageBox, "The uninstall log " + path + " was not found. Nothing was removed.");
        return false;
    }
    ShowErrorBox(kUninstallMessageBox, "The uninstall log " + path + " cannot be used (" +
                                           (why.empty() ? Text("it cannot be read") : why) + "). Nothing was removed.");
    return false;
}

void TakeChoice() {
    HWND list = Slot(kSlotFolderList);
    LRESULT at = SendMessageA(list, LB_GETCURSEL, 0, 0);
    // No selection, or item data outside the candidates, leaves the page as it is.
    if (at == LB_ERR) return;
    int32_t k = static_cast<int32_t>(SendMessageA(list, LB_GETITEMDATA, at, 0));
    if (k < 0 || k >= Session->candidates->count) return;
    // A log that fails to load has already shown its error box; the window then closes.
    if (LoadLog(Session->candidates->paths[k]))
        GoTo(kConfirm);
    else
        Close();
}

intptr_t UninstallCommand(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    int32_t page = Session->page;
    // Only the control id in the low word picks the case; for the list box the high word tells a
    // double click apart.
    switch (LOWORD(wParam)) {
    case kNextButtonId:
        if (page == kChoose)
            TakeChoice();
        else if (page == kConfirm)
            Remove();
        return 0;
    case kCancelButtonId:
    case IDCANCEL:
        // Nothing stops a removal half-way; the result page closes like OK.
        if (page != kRemoving) Close();
        return 0;
    case kOkButtonId: Close(); return 0;
    case kSharedBoxId:
        if (page == kChoose && HIWORD(wParam) == LBN_DBLCLK) TakeChoice();
        return 0;
    default: return DefDlgProcW(static_cast<HWND>(window), message, wParam, lParam);
    }
}

}  // namespace

int RunUninstallWindow(const Text& logPath, const LogCandidates& candidates, const SystemFolders& system,
                       const Text& ownPath, Text* afterOwnEnd) {
    UninstallSession session;  // lives as long as the window, whose message loop runs below
    Session = &session;
    session.window = &MainWindowState();
    ShowProgressIn(session.window);
    session.candidates = &candidates;
    session.system = system;
    session.ownPath = ownPath;
    session.afterOwnEnd = afterOwnEnd;
    UseWizardLayout();
    Window().WindowClassName = "MorvelUninstall";
    Window().WindowCaption = "Uninstall";
    Window().PaintHook = PaintPage;
    Window().CommandHook = UninstallCommand;
    Session->page = kChoose;
    if (!logPath.empty()) {
        // A named log that fails ends the run before any window loop, with end still Cancelled;
        // where the silent removal passes RunLogFailed(), the window passes false.
        if (!LoadLog(logPath)) return UninstallExitCodeFor(session.logStatus, session.end, false);
        Session->page = kConfirm;
    }
    RunMessageLoop();
    return UninstallExitCodeFor(session.logStatus, session.end, false);
}
