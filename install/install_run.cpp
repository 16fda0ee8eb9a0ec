#include "install/install_run.h"

#include "install/copy_files.h"
#include "install/progress.h"
#include "install/rollback_run.h"
#include "install/run_failures.h"
#include "install/run_steps.h"
#include "install/shortcuts.h"
#include "install/uninstall_entry.h"
#include "install/uninstall_log.h"
#include "install/window_calls.h"
#include "platform/platform.h"
#include "script/destination_rules.h"
#include "script/locate.h"
#include "script/setup_script.h"
#include "script/setup_variables.h"
#include "state/setup_state.h"
#include "support/files.h"
#include "support/silent_run.h"
#include "uninstall_data/install_record.h"

// The pauses let a person read the last lines; nobody watches a silent run.
static void PauseForTheReader(uint32_t milliseconds) {
    if (!SilentRun) PauseAnsweringSentMessages(milliseconds);
}

static void StepDone(const char* line) {
    EndFailureStep();
    ReportProgress(kProgressStatus, kLineKindStep, line);
}

static void LaunchInstalledProgram(WindowHandle window) {
    LaunchStep launch = LaunchStepFor(SetupScript, ProgramPath());
    if (launch.program.empty() || !IsExistingFile(launch.program)) return;
    CloseWindowNow(window);
    // The window is gone by now, but the line still decides the run's end and exit code.
    if (PlatError code = PlatStartHidden(window, launch.fileName.c_str(), launch.parameters.c_str(), launch.folder.c_str()))
        ReportRunFailure("Cannot start " + launch.program, code);
}

namespace {

// What the steps of one run hand on to each other.
struct Run {
    const InstallChoices* choices = nullptr;
    WindowRecord* window = nullptr;
    bool usable = false;   // the package can be read: without it nothing after the copy is made
    InstallRecord record;  // kept whatever fails on the way, so that the uninstaller can remove what a failed run wrote
    uint64_t written = 0;
    bool launch = false;
    Text log;
    Text recordText;
};

bool DoStep(RunStep step, void* context) {
    Run& run = *static_cast<Run*>(context);
    switch (step) {
    case RunStep::Files:
        run.usable = run.usable && BeginRollbackRun(run.choices->icons, run.window);
        run.written = run.usable ? CopyProgramFiles(&run.record) : 0;
        ClosePackagePayload();
        StepDone("Copy Program Files");
        RecordAtRestart(run.record);
        return run.usable && RunGoesOn();
    case RunStep::Shortcuts:
        MakeProgramGroup(run.choices->icons, &run.record);
        StepDone("Make Program Group");
        break;
    case RunStep::NoUninstallSupport: break;
    case RunStep::Entry:
        WriteUninstallEntry(run.written, &run.record);
        StepDone("Set Registry Entries");
        break;
    case RunStep::Log: run.log = WriteUninstallLog(run.choices->icons, &run.record); break;
    case RunStep::Record: run.recordText = WriteInstallRecord(run.record); break;
    case RunStep::Digest:
        WriteDataDigest(run.log, run.recordText);
        EndFailureStep();
        break;
    // Only once the run's changes are final (FinishRollbackRun).
    case RunStep::Launch: run.launch = true; break;
    }
    return true;
}

}  // namespace

void InstallRun(const InstallChoices& choices, WindowRecord& window) {
    ShowProgressIn(&window);
    ShowCursorNow(window.WaitCursor);
    ResetRunFailures();
    // Before the first write: a folder without a drive would mean the drive
    // the program was started from, in every path of the files, log, record and journal.
    SetupVariables.a = WithDrive(choices.destination, SetupVariables.w);
    SetupVariables.i = choices.programFolder;
    InterpretScript(ScriptPass::InstallPass);
    CompleteDrives(SetupScript, SetupVariables);
    ReportProgress(kProgressBegin);
    ReportProgress(kProgressStepStart);
    // A damaged or cut-short package stops the run before anything is made.
    uint32_t payload = AppendedPayloadOffset();
    Run run;
    run.choices = &choices;
    run.window = &window;
    run.usable = payload == 0 || OpenPackagePayload(ProgramPath(), payload);
    // The destination first: an upgrade to another folder leaves the earlier one's in the merged record.
    AddRecordItem(run.record, RecordKind::Destination, SetupVariables.a);
    run.record.modeBits = InstallModeBits();
    WalkRunSteps(SetupScript, SilentRun, DoStep, &run);
    // Deployments never start what they install; nor does a run that was put back.
    if (FinishRollbackRun() && run.launch) LaunchInstalledProgram(run.window->MainWindowHandle);
    PauseForTheReader(100);
    ReportProgress(kProgressStatus, kLineKindStep, " ");
    ReportProgress(kProgressPlain, 0, RunEndLine(RunFinalLine()));
    PauseForTheReader(500);
    ReportProgress(kProgressEnd);
    RepaintWindow(window.MainWindowHandle);
    ShowCursorNow(window.ArrowCursor);
}

void RunPendingInstall(const InstallChoices& choices, WindowRecord& window) {
    RepaintWindow(window.MainWindowHandle);
    if (SetupState.InstallPending != kInstallRequested) return;
    bool hadWindow = IsLiveWindow(window.MainWindowHandle);
    InstallRun(choices, window);
    SetupState.InstallPending = 0;
    RepaintWindow(window.MainWindowHandle);
    RestoreQuitRequest(hadWindow && !IsLiveWindow(window.MainWindowHandle));
}
