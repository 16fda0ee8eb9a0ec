/*
 * Pins the uninstall log writer's output exactly: the entry-name rule, the full bytes of a minimal
 * and a full log, how the log's end follows the script's launch mode and checked boxes, and how
 * the log path is joined. Log converts the writer's Text to std::string, so gtest compares and
 * prints whole logs.
 */
#include "uninstall_data/log_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/install/table_entries.h"

namespace {

std::string Log(const UninstallLogFacts& f) { return std::string(UninstallLogText(f).view()); }

// The second argument wins when it is non-empty; an empty second argument falls back to the first.
TEST(UninstallText, EntryNameIsTheEntryKeysElseTheApplications) {
    EXPECT_EQ(UninstallEntryName("My App", "").view(), "My App");
    EXPECT_EQ(UninstallEntryName("My App", "MyApp").view(), "MyApp");
}

// Sections are separated by a blank line, and all five [DelPaths] keys are written even when
// empty. [DelSpecialIcons] is written with no lines, and [DelGroupIcons] is left out because
// groupSection is not set.
TEST(UninstallText, MinimalLogMatchesByteForByte) {
    FileEntry files[] = {File("*", ".*", 'a')};
    UninstallLogFacts f;
    f.n = "App";
    f.paths.a = "C:\\App";
    f.paths.o = "~w";
    f.files = files;
    f.fileCount = 1;
    EXPECT_EQ(Log(f),
              "[DelApp]\r\n~n=App\r\n\r\n[DelPaths]\r\n~a=C:\\App\r\n~i=\r\n~o=~w\r\n~t=\r\n~w=\r\n\r\n"
              "[DelFiles]\r\n*.*=~a\r\nApp.uns=~o\r\n\r\n[DelSpecialIcons]\r\n\r\n[DelOptions]\r\n");
}

// Each CopyFlag entry is still listed here. The ".Hlp" entry keeps its own case while its
// companions are ".gid" and ".FTS". The 'o' entry and the empty icon are dropped, '!' becomes a
// name prefix, and both special lines name the first icon, "App".
TEST(UninstallText, FullLogKeepsRowOrderAndTheRules) {
    FileEntry files[] = {File("Options", ".ini", 'a'), File("Vazararo", ".exe", 'o'),
                         File("Help\\Manual", ".Hlp", 'a'), File("*", ".bak", 'e')};
    files[0].CopyFlag = '^';
    files[2].CopyFlag = '!';
    GroupIconEntry icons[] = {Icon(' ', "App"), Icon(' ', ""), Icon('!', "Uninstall")};
    UninstallLogFacts f;
    f.n = "App";
    f.b = "AppBase";
    f.u = "AppEntry";
    f.paths = {"~1\\App", "My App", "~w", "~t", "~w"};
    f.files = files;
    f.fileCount = 4;
    f.icons = icons;
    f.iconCount = 3;
    f.groupSection = true;
    f.specialIcons[1] = true;
    f.specialIcons[3] = true;
    f.launchBeforeRemoval = true;
    f.extraValue = "C:\\Extra";
    EXPECT_EQ(Log(f),
              "[DelApp]\r\n~n=App\r\n~b=AppBase\r\n~u=AppEntry\r\n\r\n"
              "[DelPaths]\r\n~a=~1\\App\r\n~i=My App\r\n~o=~w\r\n~t=~t\r\n~w=~w\r\n\r\n"
              "[DelFiles]\r\nOptions.ini=~a\r\nHelp\\Manual.Hlp=~a\r\nHelp\\Manual.gid=~a\r\nHelp\\Manual.FTS=~a\r\n"
              "*.bak=~e\r\nApp.uns=~o\r\n\r\n"
              "[DelGroupIcons]\r\nApp=~i\r\n!Uninstall=~i\r\n\r\n"
              "[DelSpecialIcons]\r\n~d=App\r\n~r=App\r\n\r\n"
              "[DelOptions]\r\n~y=u\r\n~l=C:\\Extra\r\n");
}

TEST(UninstallText, LogEndFollowsLaunchModeAndCheckedBoxes) {
    static SetupScriptRecord script;
    SetupVariablesRecord variables;
    variables.n = "A";
    IconChoices choices;
    // All four special boxes are checked.
    for (bool& box : choices.special) box = true;
    // No [GroupIcons] entry: the special lines name nothing after the "=".
    const std::string specials = "[DelSpecialIcons]\r\n~s=\r\n~d=\r\n~m=\r\n~r=\r\n\r\n[DelOptions]\r\n";
    struct Case {
        char mode;
        const char* options;
    } cases[] = {{'b', "~y=u\r\n"}, {'u', "~y=u\r\n"}, {'i', ""}, {'0', ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        script.LaunchMode = c.mode;
        std::string log = Log(LogFactsFor(script, variables, PathLogValuesRecord(), choices));
        std::string tail = specials + c.options;
        // This guards the substr below against a log shorter than the expected tail.
        ASSERT_GE(log.size(), tail.size());
        EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
    }
}

TEST(UninstallText, LogNameIsInTheUninstallerFolderAndWhole) {
    // The folder and name are joined with one backslash. An empty folder gives the bare name, and
    // a 300-character folder is kept whole.
    EXPECT_EQ(UninstallLogName("C:\\Windows", "App").view(), "C:\\Windows\\App.uns");
    EXPECT_EQ(UninstallLogName("", "App").view(), "App.uns");
    EXPECT_EQ(UninstallLogName(Text(300, 'x'), "App").view(), std::string(300, 'x') + "\\App.uns");
}

}  // namespace
