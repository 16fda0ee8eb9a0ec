#include "install/install_run.h"

#include "install/copy_files.h"
#include "install/launch_rules.h"
#include "install/progress.h"
#include "install/rollback_run.h"
#include "install/run_failures.h"
#include "install/shortcuts.h"
#include "install/uninstall_entry.h"
#include "install/uninstall_log.h"
#include "install/window_calls.h"
#include "platform/platform.h"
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

static void LaunchInstalledProgram() {
    if (SetupScript.FileCount < 1) return;
    const FileEntry& first = SetupScript.FileTable[0];
    Text program = LaunchProgramPath(first);
    if (program.empty() || !IsExistingFile(program)) return;
    CloseWindowNow(SetupState.MainWindowHandle);
    // The window is gone by now, but the line still decides the run's end and exit code.
    if (PlatError code = PlatStartHidden(SetupState.MainWindowHandle, LaunchFileName(first).c_str(),
                                         LaunchParameters(ProgramPath()).c_str(), first.DestFolder.c_str()))
        ReportRunFailure("Cannot start " + program, code);
}

static void MakeTheRest(const InstallChoices& choices, uint64_t written, InstallRecord& record) {
    if (!SetupScript.NoShortcuts) {
        MakeProgramGroup(choices.icons, &record);
        StepDone("Make Program Group");
    }
    if (!SetupScript.NoUninstallInfo) {
        WriteUninstallEntry(written, &record);
        StepDone("Set Registry Entries");
        Text log = WriteUninstallLog(choices.icons, &record);
        Text written = WriteInstallRecord(record);
        WriteDataDigest(log, written);
        EndFailureStep();
    }
}

void InstallRun(const InstallChoices& choices) {
    ShowCursorNow(SetupState.WaitCursor);
    ResetRunFailures();
    SetupVariables.a = choices.destination;
    SetupVariables.i = choices.programFolder;
    InterpretScript(ScriptPass::InstallPass);
    ReportProgress(kProgressBegin);
    ReportProgress(kProgressStepStart);
    // A damaged or cut-short package stops the run before anything is made.
    uint32_t payload = AppendedPayloadOffset();
    bool usable = payload == 0 || OpenPackagePayload(ProgramPath(), payload);
    // Kept whatever fails on the way, so that the uninstaller can remove what a failed run wrote.
    InstallRecord record;
    // The destination first: an upgrade to another folder leaves the earlier one's in the merged record.
    AddRecordItem(record, RecordKind::Destination, SetupVariables.a);
    record.modeBits = InstallModeBits();
    usable = usable && BeginRollbackRun(choices.icons);
    uint64_t written = usable ? CopyProgramFiles(&record) : 0;
    ClosePackagePayload();
    StepDone("Copy Program Files");
    RecordAtRestart(record);
    if (usable && RunGoesOn()) MakeTheRest(choices, written, record);
    // Deployments never start what they install; nor does a run that was put back.
    if (FinishRollbackRun() && usable && WantsLaunch(SetupScript.LaunchMode) && !SilentRun) LaunchInstalledProgram();
    PauseForTheReader(100);
    ReportProgress(kProgressStatus, kLineKindStep, " ");
    ReportProgress(kProgressPlain, 0, RunEndLine(RunFinalLine()));
    PauseForTheReader(500);
    ReportProgress(kProgressEnd);
    RepaintWindow(SetupState.MainWindowHandle);
    ShowCursorNow(SetupState.ArrowCursor);
}

void RunPendingInstall(const InstallChoices& choices) {
    RepaintWindow(SetupState.MainWindowHandle);
    if (SetupState.InstallPending != kInstallRequested) return;
    bool hadWindow = IsLiveWindow(SetupState.MainWindowHandle);
    InstallRun(choices);
    SetupState.InstallPending = 0;
    RepaintWindow(SetupState.MainWindowHandle);
    RestoreQuitRequest(hadWindow && !IsLiveWindow(SetupState.MainWindowHandle));
}
