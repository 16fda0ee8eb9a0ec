/*
 * Checks how a command line is split and what ParseCommandLine makes of it: quotes group words and
 * are removed even mid-argument, spaces and tabs separate, and the program name is argument 0. The
 * first test fixes the page and automatic mode: any argument moves to the ready page, and
 * automatic mode needs exactly one argument equal to AUTO in upper case. The second test shows /S,
 * /LOG= and /D= being taken out before that rule runs, with /D= taking the whole rest of the line.
 * The last test checks CommandLineArguments, which keeps the raw text after the program name.
 */
#include <gtest/gtest.h>

#include "startup/command_line_rules.h"
#include "state/ids_and_texts.h"

namespace {

struct RunModeCase {
    const char* commandLine;
    // Arguments after the program name only, so an empty quoted pair still counts as one.
    int count;
    // Argument 1, or an empty string when there is none.
    const char* first;
    int page;
    bool autoMode;
};

TEST(ParseCommandLine, ChoosesThePageAndTheAutomaticMode) {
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
    // SCOPED_TRACE adds the command line to any failure inside the loop, since every case shares
    // the same checks.
    for (const RunModeCase& c : cases) {
        SCOPED_TRACE(c.commandLine);
        EXPECT_EQ(CommandLineArgumentCount(c.commandLine), c.count);
        EXPECT_EQ(CommandLineArgument(c.commandLine, 1), c.first);
        CommandLineChoices choices = ParseCommandLine(c.commandLine);
        EXPECT_EQ(choices.mode.firstPage, c.page);
        EXPECT_EQ(choices.mode.autoMode, c.autoMode);
    }
    // Index 0 is the program name, with its quotes removed.
    EXPECT_EQ(CommandLineArgument("\"C:\\My Files\\Setup.exe\" a b", 0), "C:\\My Files\\Setup.exe");
    // A run of spaces counts as one separator, so "b" is argument 2.
    EXPECT_EQ(CommandLineArgument("Setup.exe a   b", 2), "b");
}

struct ChoicesCase {
    const char* commandLine;
    bool silent;
    const char* destination;
    const char* logFile;
    int page;
    bool autoMode;
};

// Taken-out arguments leave nothing behind: "AUTO /S" becomes a lone AUTO and turns automatic mode
// on, while "x AUTO /S" still leaves two arguments and does not.
TEST(ParseCommandLine, TakesOutTheUnattendedArgumentsAndLeavesTheRestAsBefore) {
    const ChoicesCase cases[] = {
        {"Setup.exe", false, "", "", kWelcomePage, false},
        {"Setup.exe /S", true, "", "", kWelcomePage, false},
        {"Setup.exe /s", true, "", "", kWelcomePage, false},
        {"Setup.exe \"/S\"", true, "", "", kWelcomePage, false},
        {"Setup.exe /SILENT", false, "", "", kReadyPage, false},  // not ours: today's page 4
        {"Setup.exe -S", false, "", "", kReadyPage, false},
        {"Setup.exe /S AUTO", true, "", "", kReadyPage, true},
        {"Setup.exe AUTO /S", true, "", "", kReadyPage, true},
        {"Setup.exe /LOG=x.log AUTO", false, "", "x.log", kReadyPage, true},
        {"Setup.exe /LOG=x.log auto", false, "", "x.log", kReadyPage, false},
        {"Setup.exe /log=\"C:\\My Logs\\a b.log\" /S", true, "", "C:\\My Logs\\a b.log", kWelcomePage, false},
        {"Setup.exe \"/LOG=C:\\My Logs\\a.log\"", false, "", "C:\\My Logs\\a.log", kWelcomePage, false},
        {"Setup.exe /LOG=", false, "", "", kWelcomePage, false},
        {"Setup.exe /LOG", false, "", "", kReadyPage, false},
        {"Setup.exe /D=C:\\Apps", false, "C:\\Apps", "", kWelcomePage, false},
        {"Setup.exe /S /D=C:\\My Apps\\Plug In  ", true, "C:\\My Apps\\Plug In", "", kWelcomePage, false},
        {"Setup.exe /S /d=\"C:\\My Apps\\Plug In\"", true, "C:\\My Apps\\Plug In", "", kWelcomePage, false},
        {"Setup.exe /S \"/D=C:\\My Apps\\Plug In\"", true, "C:\\My Apps\\Plug In", "", kWelcomePage, false},
        // The rest of the line is the folder, whatever it looks like.
        {"Setup.exe /D=C:\\Apps /S", false, "C:\\Apps /S", "", kWelcomePage, false},
        {"Setup.exe AUTO /D=C:\\Apps", false, "C:\\Apps", "", kReadyPage, true},
        {"Setup.exe x AUTO /S", true, "", "", kReadyPage, false},
        {"Setup.exe /D=", false, "", "", kWelcomePage, false},
        {"\"C:\\My Files\\Setup.exe\" /S", true, "", "", kWelcomePage, false},
        {"", false, "", "", kWelcomePage, false},
    };
    // The same table also checks that /SILENT, -S and /LOG without "=" are not taken out and so
    // count as ordinary arguments.
    for (const ChoicesCase& c : cases) {
        SCOPED_TRACE(c.commandLine);
        CommandLineChoices choices = ParseCommandLine(c.commandLine);
        EXPECT_EQ(choices.silent, c.silent);
        EXPECT_EQ(choices.destination, c.destination);
        EXPECT_EQ(choices.logFile, c.logFile);
        EXPECT_EQ(choices.mode.firstPage, c.page);
        EXPECT_EQ(choices.mode.autoMode, c.autoMode);
    }
}

TEST(CommandLineArguments, IsWhatFollowsTheProgramName) {
    // The quotes inside the remainder are kept, and only the whitespace after the program name is
    // dropped.
    EXPECT_EQ(CommandLineArguments("\"C:\\My Files\\Setup.exe\"  /S /LOG=\"a b.log\""), "/S /LOG=\"a b.log\"");
    EXPECT_EQ(CommandLineArguments("Setup.exe"), "");
    EXPECT_EQ(CommandLineArguments(""), "");
}

}  // namespace
