/*
 * One file-wide tally counts the run's failures; reports may become ERROR lines, and the tally
 * yields step summaries, the final line and the failed flag.
 */
#include "install/run_failures.h"

#include "install/failure_rules.h"
#include "install/progress.h"
#include "platform/platform.h"

static FailureTally RunTally;

void ResetRunFailures() { RunTally = FailureTally(); }

static Text ErrorText(uint32_t code) {
    if (code == 0) return Text();
    char buffer[256];
    size_t n = PlatErrorText(code, buffer, sizeof buffer);
    // Clamps n so that a full or overlong result still stays within the buffer.
    return Text(buffer, n < sizeof buffer ? n : sizeof buffer - 1);
}

void ReportRunFailure(const Text& what, uint32_t code) {
    // A line is shown only when CountFailure lets it through.
    if (CountFailure(RunTally)) ReportProgress(kProgressStatus, kLineKindError, FailureLine(what, ErrorText(code)));
}

void ReportFolderFailure(const Text& folder, uint32_t code) {
    ReportRunFailure("Cannot create the folder " + folder, code);
}

void EndFailureStep() {
    Text summary = CloseFailureStep(RunTally);
    if (!summary.empty()) ReportProgress(kProgressStatus, kLineKindError, summary);
}

Text RunFinalLine() { return FinalLine(RunTally); }

bool InstallFailed() { return RunTally.total > 0; }
