/*
 * Keeps failure counts for each step and for the whole run, and turns them into the summary and
 * final lines.
 */
#include "install/failure_rules.h"

#include "state/ids_and_texts.h"
#include "support/strings.h"

bool CountFailure(FailureTally& tally) {
    ++tally.total;
    // With five shown per step, the sixth failure and every later one return false.
    return ++tally.inStep <= kFailuresShownPerStep;
}

Text CloseFailureStep(FailureTally& tally) {
    // Seven failures in a step give hidden 2 and the line "2 more failures not listed".
    int32_t hidden = tally.inStep - kFailuresShownPerStep;
    tally.inStep = 0;
    if (hidden <= 0) return Text();
    return IntToText(hidden) + (hidden == 1 ? " more failure not listed" : " more failures not listed");
}

Text FailureLine(const Text& what, const Text& reason) {
    if (reason.empty()) return what;
    return what + ": " + reason;
}

Text FinalLine(const FailureTally& tally) { return Text(tally.total == 0 ? kSuccessLine : kErrorsLine); }
