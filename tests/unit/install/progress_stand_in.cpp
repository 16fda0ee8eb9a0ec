// The progress service for the native tests of the copy step: lines go to the
// page while a period is open, as on Windows; the rest is recorded.
#include "progress_stand_in.h"

#include "install/progress.h"
#include "install/progress_rules.h"

ProgressRecord Reported;

static bool Open = false;

void ReportProgress(int32_t action, int32_t number, const Text& text) {
    if (action == kProgressBegin) {
        Open = true;
        Reported = ProgressRecord();
        return;
    }
    if (!Open) return;
    switch (action) {
    case kProgressTick: ++Reported.ticks; break;
    case kProgressStatus: Reported.page += StatusLineText(number, text); break;
    case kProgressPlain: Reported.page += StatusLineText(0, text); break;
    case kProgressEnd: Open = false; break;
    default: break;
    }
}

void ReportCopyTotal(uint64_t total) {
    if (Open) Reported.total = total;
}

void ReportCopyBytes(uint64_t copied, bool now) {
    if (!Open) return;
    Reported.copied = copied;
    Reported.copiedNow = now;
}
