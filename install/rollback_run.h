// A run that can be rolled back ([Options] ~r=1): until it has finished it
// keeps aside what it replaces and journals, before each batch of steps, what
// the batch will change; a failure or a cancel puts the machine back, a
// finished run deletes what it kept. Window-free: questions go through the
// platform's Retry/Cancel box.
#pragma once

#include "state/icon_choices.h"
#include "state/window_record.h"
#include "support/text.h"
#include "uninstall_data/install_record.h"

enum class RunOutcome { Completed, WithErrors, RolledBack, Cancelled, AtRestart };

// Before the copy: plans what the run replaces and makes (the copy's files,
// and the shortcuts for icons, the uninstall entry, the log and the record of
// the later steps), asks about files in use (in /S they are replaced at the
// next restart), keeps copies of the later steps' files, journals all of it
// and proves it: one flush for the whole run. False: the run must make
// nothing (cancelled, or the journal cannot be written, which is an ERROR
// line). True at once for a run without ~r=1. window owns the questions.
bool BeginRollbackRun(const IconChoices& icons, const WindowRecord* window);
// True while the run keeps aside what it replaces.
bool RunKeepsAside();
// True once such a run failed or was cancelled: its further steps are skipped.
bool RunStopping();

// Where the copy writes a planned target: writeAt (the target itself, or a
// name beside it that replaces it at the next restart), after moving the
// earlier file to aside when there was one. planned is false for a target the
// plan did not foresee.
struct KeptTarget {
    Text writeAt;
    Text aside;
    bool atRestart = false;
    bool planned = false;
    bool again = false;  // an earlier step of the run wrote the target: overwrite it
};
KeptTarget KeptTargetOf(const Text& target);
// A target held since the plan: asks again in the window; false when the run
// must stop (Cancel, or nobody to ask).
bool AskAgainAboutHeld(const Text& target);
// Adds the files the run replaces at the next restart to record.
void RecordAtRestart(InstallRecord& record);

// Before the shortcuts, the uninstall entry, the log and the record: false
// when a run that can be rolled back failed or was cancelled.
bool RunGoesOn();
// The end of the run's changes: rolls back a failed or cancelled run, else
// deletes what was kept. False when the run was rolled back or cancelled.
bool FinishRollbackRun();
// The line that ends the run: finalLine unless the run was rolled back,
// cancelled, or leaves files to the next restart.
Text RunEndLine(const Text& finalLine);
RunOutcome LastRunOutcome();
