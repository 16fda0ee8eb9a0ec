#include <gtest/gtest.h>

#include "startup/command_line_rules.h"
#include "state/ids_and_texts.h"

namespace {

struct RunModeCase {
    const char* commandLine;
    int count;
    const char* first;
    int page;
    bool autoMode;
};

TEST(RunModeFromCommandLine, ChoosesThePageAndTheAutomaticMode) {
    const RunModeCase cases[] = {
        {"Setup.exe", 0, "", kWelcomePage, false},
        {"\"C:\\My Files\\Setup.exe\"   ", 0, "", kWelcomePage, false},
        {"Setup.exe AUTO", 1, "AUTO", kReadyPage, true},
        {"Setup.exe \"AUTO\"", 1, "AUTO", kReadyPage, true},
        {"Setup.exe A\"UT\"O", 1, "AUTO", kReadyPage, true},
        {"\"C:\\My Files\\Setup.exe\" AUTO", 1, "AUTO", kReadyPage, true},
        {"Setup.exe\tAUTO", 1, "AUTO", kReadyPage, true},
        {"Setup.exe auto", 1, "auto", kReadyPage, false},
        {"Setup.exe AUTOMATIC", 1, "AUTOMATIC", kReadyPage, false},
        {"Setup.exe x AUTO", 2, "x", kReadyPage, false},
        {"Setup.exe \"AUTO x\"", 1, "AUTO x", kReadyPage, false},
        {"Setup.exe \"\"", 1, "", kReadyPage, false},
        {"Setup.exe \"AUTO", 1, "AUTO", kReadyPage, true},  // an unclosed quote runs to the end
        {"", 0, "", kWelcomePage, false},
    };
    for (const RunModeCase& c : cases) {
        SCOPED_TRACE(c.commandLine);
        EXPECT_EQ(CommandLineArgumentCount(c.commandLine), c.count);
        EXPECT_EQ(CommandLineArgument(c.commandLine, 1), c.first);
        RunMode mode = RunModeFromCommandLine(c.commandLine);
        EXPECT_EQ(mode.firstPage, c.page);
        EXPECT_EQ(mode.autoMode, c.autoMode);
    }
    EXPECT_EQ(CommandLineArgument("\"C:\\My Files\\Setup.exe\" a b", 0), "C:\\My Files\\Setup.exe");
    EXPECT_EQ(CommandLineArgument("Setup.exe a   b", 2), "b");
}

}  // namespace
