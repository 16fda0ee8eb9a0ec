/*
 * Checks ExitCodeFor for each RunEnd in both modes, with and without a failed log write. In an
 * interactive run, a second copy and a missing script end with 0; in a silent run they end with 3
 * and 4. A failed log raises 0 and 3010 to 1, but it leaves the refusal code 5, the cancel code 2
 * and the codes of a silent second copy or missing script as they are.
 */
#include "startup/exit_code_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(ExitCodeFor, KeepsTheInteractiveCodesAndTellsASilentRunsOutcome) {
    const struct {
        const char* name;
        RunEnd end;
        // Whether the log file could not be written; this is the third argument of ExitCodeFor.
        bool logFailed;
        int interactive;
        int silent;
    } cases[] = {
        {"complete", RunEnd::Completed, false, 0, 0},
        {"errors", RunEnd::CompletedWithErrors, false, 1, 1},
        {"second copy", RunEnd::SecondCopy, false, 0, 3},
        {"no script", RunEnd::NoScript, false, 0, 4},
        {"no destination", RunEnd::NoDestination, false, 1, 1},
        {"complete, log not written", RunEnd::Completed, true, 1, 1},
        {"errors, log not written", RunEnd::CompletedWithErrors, true, 1, 1},
        {"second copy, log not written", RunEnd::SecondCopy, true, 0, 3},
        {"no script, log not written", RunEnd::NoScript, true, 0, 4},
        // Nothing was installed either way; the refusal says more than the log's failure.
        {"64-bit only on 32-bit Windows", RunEnd::Needs64BitWindows, false, 5, 5},
        {"64-bit only, log not written", RunEnd::Needs64BitWindows, true, 5, 5},
        // A run that can be rolled back tells its end in both modes.
        {"rolled back", RunEnd::RolledBack, false, 1, 1},
        {"rolled back, log not written", RunEnd::RolledBack, true, 1, 1},
        {"cancelled and put back", RunEnd::Cancelled, false, 2, 2},
        {"cancelled, log not written", RunEnd::Cancelled, true, 2, 2},
        {"files in use left to the restart", RunEnd::CompletedAtRestart, false, 3010, 3010},
        {"left to the restart, log not written", RunEnd::CompletedAtRestart, true, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument selects silent mode, so each row is checked once without it and once
        // with it.
        EXPECT_EQ(ExitCodeFor(c.end, false, c.logFailed), c.interactive);
        EXPECT_EQ(ExitCodeFor(c.end, true, c.logFailed), c.silent);
    }
}

}  // namespace
