#include "uninstaller/exit_code_rules.h"

#include <gtest/gtest.h>

namespace {

// Every state of the log against every end of the removal, with and without
// a report that could not be written.
TEST(UninstallExitCodeFor, TheLogDecidesFirstThenHowTheRemovalEnded) {
    const struct {
        const char* name;
        LogStatus log;
        int cancelled, complete, withErrors, atRestart;
    } cases[] = {
        {"log read", LogStatus::Ok, 2, 0, 1, 3010},
        {"no log", LogStatus::Missing, 3, 3, 3, 3},
        {"log unreadable", LogStatus::Unreadable, 4, 4, 4, 4},
        {"log damaged", LogStatus::Damaged, 4, 4, 4, 4},
    };
    for (const auto& c : cases) {
        for (bool reportFailed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (reportFailed ? ", report not written" : ""));
            EXPECT_EQ(UninstallExitCodeFor(c.log, RemovalEnd::Cancelled, reportFailed), c.cancelled);
            EXPECT_EQ(UninstallExitCodeFor(c.log, RemovalEnd::WithErrors, reportFailed), c.withErrors);
            // A report lost must not pass for a complete removal.
            int complete = c.log == LogStatus::Ok && reportFailed ? 1 : c.complete;
            EXPECT_EQ(UninstallExitCodeFor(c.log, RemovalEnd::Complete, reportFailed), complete);
            int atRestart = c.log == LogStatus::Ok && reportFailed ? 1 : c.atRestart;
            EXPECT_EQ(UninstallExitCodeFor(c.log, RemovalEnd::AtRestart, reportFailed), atRestart);
        }
    }
}

// An error or a file kept because it changed outweighs what waits for a
// restart, which outweighs a clean end.
TEST(RemovalEndOf, ErrorsThenTheRestartThenComplete) {
    const struct {
        int32_t errors, kept, atRestart;
        RemovalEnd end;
    } cases[] = {
        {0, 0, 0, RemovalEnd::Complete},
        {0, 0, 2, RemovalEnd::AtRestart},
        {1, 0, 0, RemovalEnd::WithErrors},
        {1, 0, 2, RemovalEnd::WithErrors},
        {0, 1, 0, RemovalEnd::WithErrors},
        {0, 1, 2, RemovalEnd::WithErrors},
    };
    for (const auto& c : cases) {
        RemovalOutcome outcome;
        outcome.errors = c.errors;
        outcome.kept = c.kept;
        outcome.atRestart = c.atRestart;
        EXPECT_EQ(RemovalEndOf(outcome), c.end)
            << c.errors << " errors, " << c.kept << " kept, " << c.atRestart << " at restart";
    }
}

// What the copy could only leave to a restart after the original had ended
// turns a clean end into 3010 and changes no other code.
TEST(ExitCodeAfterOriginal, OnlyACleanEndBecomesRestartNeeded) {
    const struct {
        int code;
        int32_t left;
        int expected;
    } cases[] = {
        {0, 0, 0}, {0, 1, 3010}, {1, 1, 1}, {2, 0, 2}, {3010, 1, 3010}, {4, 2, 4},
    };
    for (const auto& c : cases) EXPECT_EQ(ExitCodeAfterOriginal(c.code, c.left), c.expected) << c.code << ", " << c.left;
}

}  // namespace
