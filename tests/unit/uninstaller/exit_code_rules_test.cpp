#include "uninstaller/exit_code_rules.h"

#include <gtest/gtest.h>

namespace {

// Every state of the log against every end of the removal, with and without
// a report that could not be written.
TEST(UninstallExitCodeFor, TheLogDecidesFirstThenHowTheRemovalEnded) {
    const struct {
        const char* name;
        LogStatus log;
        int cancelled, complete, withErrors;
    } cases[] = {
        {"log read", LogStatus::Ok, 2, 0, 1},
        {"no log", LogStatus::Missing, 3, 3, 3},
        {"log unreadable", LogStatus::Unreadable, 4, 4, 4},
        {"log damaged", LogStatus::Damaged, 4, 4, 4},
    };
    for (const auto& c : cases) {
        for (bool reportFailed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (reportFailed ? ", report not written" : ""));
            EXPECT_EQ(UninstallExitCodeFor(c.log, RemovalEnd::Cancelled, reportFailed), c.cancelled);
            EXPECT_EQ(UninstallExitCodeFor(c.log, RemovalEnd::WithErrors, reportFailed), c.withErrors);
            // A report lost must not pass for a complete removal.
            int complete = c.log == LogStatus::Ok && reportFailed ? 1 : c.complete;
            EXPECT_EQ(UninstallExitCodeFor(c.log, RemovalEnd::Complete, reportFailed), complete);
        }
    }
}

}  // namespace
