// The process's exit code, from how the run ended and the mode it ran in.
// The interactive modes keep the codes they always had (a second copy or a
// cancel ends with 0); a silent run tells an administrator's script what happened.
#pragma once

#include "state/ids_and_texts.h"

enum class RunEnd {
    Completed,            // a complete install, or no install at all (cancelled)
    CompletedWithErrors,  // an install with at least one ERROR line
    SecondCopy,           // another copy of Setup was running: nothing installed
    NoScript,             // no setup script: nothing installed
    NoDestination,        // a silent run without a destination folder: nothing installed
    Needs64BitWindows,    // a 64-bit-only package on 32-bit Windows: nothing installed
    // Only with [Options] ~r=1:
    RolledBack,           // a step failed; everything the run changed was put back
    Cancelled,            // the user cancelled (files in use); everything was put back
    CompletedAtRestart,   // complete, but files in use are replaced at the next restart (/S)
};

constexpr int kExitSecondCopy = 3;
constexpr int kExitNoScript = 4;
// In both modes: no earlier version ever refused a package, so no caller relies on another code.
constexpr int kExitNeeds64BitWindows = 5;

// In both modes; a run without ~r=1 never ends so.
constexpr int kExitCancelledRun = 2;
// The Windows Installer's "restart required", which deployment systems know.
constexpr int kExitReplacedAtRestart = 3010;

// logFailed: the log file asked for could not be written, which a complete
// install must not hide.
int ExitCodeFor(RunEnd end, bool silent, bool logFailed);
