// The program's entry: start-up in its fixed order, the run mode from the
// command line, the message loop, and the end with the shutdown handlers.
#include <windows.h>

#include "platform/win32/wide.h"

#include "install/install_run.h"
#include "install/rollback_run.h"
#include "install/run_repair.h"
#include "install/shortcut_rules.h"
#include "install/run_failures.h"
#include "platform/platform.h"
#include "script/destination_rules.h"
#include "script/locate.h"
#include "script/setup_script.h"
#include "script/setup_variables.h"
#include "startup/command_line_rules.h"
#include "startup/exit_code_rules.h"
#include "state/setup_state.h"
#include "support/debug_settings.h"
#include "support/error_box.h"
#include "support/files.h"
#include "support/ini.h"
#include "support/paths.h"
#include "support/run_log.h"
#include "support/shutdown.h"
#include "support/silent_run.h"
#include "support/strings.h"
#include "ui/dialogs.h"
#include "ui/dll_safety.h"
#include "ui/drawing.h"
#include "ui/main_window.h"
#include "ui/page_controls.h"
#include "ui/wizard.h"

namespace {

void StartLog(const Text& logFile) {
    if (logFile.empty()) return;
    StartRunLog(logFile, RunLogHeader(PlatLocalTime(), ProgramPath(), CommandLineArguments(CommandLineUtf8())));
}

void InitProcess() {
    IniWriteEnabled = false;
    for (WizardButton& button : MainWindowState().WizardButtons) button = WizardButton();
    UseWizardLayout();
    // Drops the reference the runtime's start-up took; nothing here needs it.
    FreeLibrary(GetModuleHandleA("OleAut32"));
    if (!SetPriorityClass(GetCurrentProcess(), REALTIME_PRIORITY_CLASS)) ErrorBox("SetPriorityClass");
    if (!SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL)) ErrorBox("SetThreadPriority");
}

void InitSetup() {
    // First, so that "Install.isu" goes at every end of the program.
    RegisterShutdownHandler(DeleteExtractedScript);
    // Always one "\" more, also after a drive root's own.
    SetupState.SourceFolder = CurrentDirectory() + "\\";
    SetupVariables.w = WithTrailingBackslash(PlatformFolder(PlatWindowsDirectory));
    SetupVariables.t = WithTrailingBackslash(PlatformFolder(PlatSystemDirectory));
    MainWindowState().CommandHook = WizardCommand;
    LocateScript();
    InterpretScript(ScriptPass::StartupPass);
    MainWindowState().FooterText = SetupScript.FooterText;
}

void ChooseFirstPage(const RunMode& mode) {
    SetupState.WizardPage = mode.firstPage;
    if (mode.firstPage != kWelcomePage) {
        SetupState.AutoMode = mode.autoMode;
        SetWizardButtons("", kNextButtonCode, kCancelButtonCode);
    }
}

// After the script's start-up pass, so that /D= and an upgrade's folder win over the script's.
void TakeDestination(const Text& destination) {
    SetupVariables.a = StartDestination(destination, PreviousInstallLocation, SetupVariables.a);
}

[[noreturn]] void EndRun(RunEnd end) { ExitProgram(ExitCodeFor(end, SilentRun, RunLogFailed())); }

RunEnd EndOfInstall() {
    switch (LastRunOutcome()) {
    case RunOutcome::Completed: return RunEnd::Completed;
    case RunOutcome::WithErrors: return RunEnd::CompletedWithErrors;
    case RunOutcome::RolledBack: return RunEnd::RolledBack;
    case RunOutcome::Cancelled: return RunEnd::Cancelled;
    case RunOutcome::AtRestart: return RunEnd::CompletedAtRestart;
    }
    return RunEnd::CompletedWithErrors;
}

// Before the first page and before anything is copied or registered: the
// start-up pass has only read the registry.
void RefuseOn32BitWindows() {
    if (!InstallModeRefused()) return;
    ShowErrorBox(kNeeds64BitBox, kOnly64BitText);
    EndRun(RunEnd::Needs64BitWindows);
}

// The automatic mode's choices without a window: the script's folders, the
// group box ticked, each icon box as the script marked it.
[[noreturn]] void RunSilently(const Text& destination) {
    if (PlatWindowClassExists(MainWindowState().WindowClassName.c_str())) {
        // Checked before the script is extracted: the running copy may still
        // read "Install.isu", and this one must not delete it on its way out.
        LogBox("", "Another copy of Setup is running; nothing was installed.");
        EndRun(RunEnd::SecondCopy);
    }
    InitSetup();
    if (!ScriptFound()) EndRun(RunEnd::NoScript);
    RefuseOn32BitWindows();
    RepairUnfinishedRun();
    TakeDestination(destination);
    SetupState.AutoMode = true;
    InstallChoices choices{SetupVariables.a, SetupVariables.i, AutomaticChoices(SetupScript.SpecialIconMarks)};
    if (TrimBlanks(choices.destination).empty()) {
        LogBox("", "No destination folder: the script gives none and /D= was not used; nothing was installed.");
        EndRun(RunEnd::NoDestination);
    }
    InstallRun(choices, MainWindowState());
    EndRun(EndOfInstall());
}

}  // namespace

int main() {
    CommandLineChoices choices = ParseCommandLine(CommandLineUtf8());
    SilentRun = choices.silent;
    RestrictDllLoading();
    StartLog(choices.logFile);
    RegisterDebugShutdownHandler();
    InitDrawing();
    InitProcess();
    if (SilentRun) RunSilently(choices.destination);
    InitSetup();
    RefuseOn32BitWindows();
    RepairUnfinishedRun();
    TakeDestination(choices.destination);
    ChooseFirstPage(choices.mode);
    MainWindowState().PaintHook = ShowCurrentPage;
    SetupState.LastPage = kLastPage;
    MainWindowState().WindowCaption = SetupVariables.n + " Setup";
    RunMessageLoop();
    EndRun(EndOfInstall());
}
