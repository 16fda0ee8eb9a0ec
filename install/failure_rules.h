// Counting the failures of an install run, so that the copying page names the
// first few of each step and sums up the rest, and the run's outcome is honest.
#pragma once

#include <cstdint>

#include "support/text.h"

constexpr int32_t kFailuresShownPerStep = 5;

struct FailureTally {
    int32_t inStep = 0;  // failures of the current step
    int32_t total = 0;   // failures of the whole run
};

// Counts one failure; true when it still gets a line of its own.
bool CountFailure(FailureTally& tally);
// The line that sums up the current step's unlisted failures, empty when none;
// the step's count starts again.
Text CloseFailureStep(FailureTally& tally);
// "what: reason", reason being the system's text for the error.
Text FailureLine(const Text& what, const Text& reason);
// The run's last line.
Text FinalLine(const FailureTally& tally);
