/*
 * Checks RunModeFromCommandLine and the argument helpers on Windows-style command lines, with the
 * first page given as a bare number: 1 when nothing follows the program name and 4 when anything
 * does. Automatic mode needs a single argument that reads AUTO once its quotes are removed, in
 * upper case.
 */
#include <gtest/gtest.h>

#include "startup/command_line.h"

namespace {

struct RunModeCase {
    const char* commandLine;
    int count;
    // Argument 1, or an empty string when there is none.
    const char* first;
    int page;
    bool autoMode;
};

TEST(RunModeFromCommandLine, ChoosesThePageAndTheAutomaticMode) {
    const RunModeCase cases[] = {
        {"Setup.exe", 0, "", 1, false},
        {"\"C:\\My Files\\Setup.exe\"   ", 0, "", 1, false},
        {"Setup.exe AUTO", 1, "AUTO", 4, true},
        {"Setup.exe \"AUTO\"", 1, "AUTO", 4, true},
        {"Setup.exe A\"UT\"O", 1, "AUTO", 4, true},
        {"\"C:\\My Files\\Setup.exe\" AUTO", 1, "AUTO", 4, true},
        {"Setup.exe\tAUTO", 1, "AUTO", 4, true},
        {"Setup.exe auto", 1, "auto", 4, false},
        {"Setup.exe AUTOMATIC", 1, "AUTOMATIC", 4, false},
        {"Setup.exe x AUTO", 2, "x", 4, false},
        {"Setup.exe \"AUTO x\"", 1, "AUTO x", 4, false},
        {"Setup.exe \"\"", 1, "", 4, false},
        {"Setup.exe \"AUTO", 1, "AUTO", 4, true},  // an unclosed quote runs to the end
        {"", 0, "", 1, false},
    };
    for (const RunModeCase& c : cases) {
        SCOPED_TRACE(c.commandLine);
        EXPECT_EQ(CommandLineArgumentCount(c.commandLine), c.count);
        EXPECT_EQ(CommandLineArgument(c.commandLine, 1), c.first);
        RunMode mode = RunModeFromCommandLine(c.commandLine);
        EXPECT_EQ(mode.firstPage, c.page);
        EXPECT_EQ(mode.autoMode, c.autoMode);
    }
    // Index 0 is the program name, with its quotes removed.
    EXPECT_EQ(CommandLineArgument("\"C:\\My Files\\Setup.exe\" a b", 0), "C:\\My Files\\Setup.exe");
    EXPECT_EQ(CommandLineArgument("Setup.exe a   b", 2), "b");
}

}  // namespace
