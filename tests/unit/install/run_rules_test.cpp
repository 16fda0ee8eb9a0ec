/*
 * Unit tests for the install run's rules that need no files or registry: failure counting and
 * summary lines, which program the run starts and with what parameters, shortcut file names and
 * quoting, the order of run steps chosen from the script, the program group's shortcut steps, and
 * progress text, timing and bar scaling. Each test builds plain values or a SetupScriptRecord,
 * calls one rule, and compares the text or steps it produced. The two walkers report through a
 * callback plus a void* context, which the tests use to gather steps into a vector or a string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install/failure_rules.h"
#include "install/launch_rules.h"
#include "install/progress_rules.h"
#include "install/run_steps.h"
#include "install/shortcut_rules.h"
#include "uninstall_data/log_format.h"

namespace {

// Traced: five failures are listed and the sixth is not, so closing the step reports one. The next
// step takes 8: five listed, three summed. A new step lists again, and the total is 6 + 8 + 1 =
// 15, which turns the final line from success to errors.
TEST(FailureTally, ListsTheFirstFivePerStepThenSumsUp) {
    FailureTally tally;
    EXPECT_EQ(FinalLine(tally).view(), "Setup successfully completed...");
    // A step closed with nothing unlisted gives empty text, so no summary line is printed.
    EXPECT_TRUE(CloseFailureStep(tally).empty());
    for (int k = 1; k <= 5; ++k) EXPECT_TRUE(CountFailure(tally)) << k;
    EXPECT_FALSE(CountFailure(tally));
    EXPECT_TRUE(CloseFailureStep(tally).view() == "1 more failure not listed");
    for (int k = 1; k <= 8; ++k) CountFailure(tally);
    EXPECT_EQ(CloseFailureStep(tally).view(), "3 more failures not listed");
    EXPECT_TRUE(CountFailure(tally));  // a new step lists again
    EXPECT_EQ(tally.total, 15);
    EXPECT_EQ(FinalLine(tally).view(), "Setup completed with errors.");
}

TEST(FailureTally, LineNamesWhatAndWhy) {
    // The ": " separator appears only when there is a reason to follow it.
    EXPECT_EQ(FailureLine("Cannot copy a to b", "Access denied.").view(), "Cannot copy a to b: Access denied.");
    EXPECT_EQ(FailureLine("2 lines dropped", "").view(), "2 lines dropped");
}

// LaunchFileName joins base and extension; LaunchProgramPath puts that under DestFolder, keeping
// any subfolder from the base. A '*' or '?' anywhere in the base, even after a folder, empties
// both results, so nothing is launched.
TEST(LaunchRules, FirstEntryNamesTheProgramUnlessItIsAWildcard) {
    FileEntry e;
    e.SourceBase = "MyApp";
    e.SourceExt = ".exe";
    e.DestFolder = "C:\\App";
    EXPECT_EQ(LaunchFileName(e).view(), "MyApp.exe");
    EXPECT_EQ(LaunchProgramPath(e).view(), "C:\\App\\MyApp.exe");
    e.SourceBase = "Bin\\MyApp";
    EXPECT_EQ(LaunchProgramPath(e).view(), "C:\\App\\Bin\\MyApp.exe");
    for (const char* wild : {"*", "My?pp", "Bin\\*"}) {
        e.SourceBase = wild;
        EXPECT_TRUE(LaunchFileName(e).empty()) << wild;
        EXPECT_TRUE(LaunchProgramPath(e).empty()) << wild;
    }
    // The setup's own path goes after "-s", quoted as one argument, behind "-i".
    EXPECT_EQ(LaunchParameters("C:\\Download\\Setup.exe").view(), "-i \"-sC:\\Download\\Setup.exe\"");
    // Among these modes, 'b' and 'i' ask for a launch; 'u' and '0' do not.
    EXPECT_TRUE(WantsLaunch('b'));
    EXPECT_TRUE(WantsLaunch('i'));
    EXPECT_FALSE(WantsLaunch('u'));
    EXPECT_FALSE(WantsLaunch('0'));
}

// The link folder and name sit under the given folder with ".lnk" added; a trailing backslash on
// the folder is not doubled and an empty link folder adds no level. The name limit is 255
// characters: 255 fits, 256 does not.
TEST(ShortcutRules, LinkFilesArgumentsAndTheNameLimit) {
    GroupIconEntry icon;
    icon.LinkName = "Readme";
    icon.LinkFolder = "My App";
    EXPECT_EQ(GroupLinkFile("C:\\Programs", icon).view(), "C:\\Programs\\My App\\Readme.lnk");
    icon.LinkFolder = "";
    EXPECT_EQ(GroupLinkFile("C:\\Programs\\", icon).view(), "C:\\Programs\\Readme.lnk");
    EXPECT_EQ(SpecialLinkFile("C:\\Desktop", icon).view(), "C:\\Desktop\\Readme.lnk");
    icon.LinkName = "";
    EXPECT_EQ(SpecialLinkFile("C:\\Desktop", icon).view(), "C:\\Desktop\\.lnk");
    EXPECT_EQ(QuotedArguments("C:\\App\\Data.ini").view(), "\"C:\\App\\Data.ini\"");
    // No arguments give empty text, not a pair of empty quotes.
    EXPECT_TRUE(QuotedArguments("").empty());
    EXPECT_TRUE(LinkNameFits(Text(255, 'x')));
    EXPECT_FALSE(LinkNameFits(Text(256, 'x')));
}

TEST(ShortcutRules, EachIconBoxMakesItsIconInItsOwnFolder) {
    // The shell's folder numbers as Windows defines them, not the code's names
    // for them, in the order of the boxes: Startup, Desktop, Start Menu,
    // Programs Menu.
    const int csidl[kSpecialIconCount] = {7, 0, 11, 2};
    // Each index is traced, so a reordered table or a wrong constant names the box that broke.
    for (int k = 0; k < kSpecialIconCount; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(kSpecialIcons[k].folder, csidl[k]);
    }
}

// The order the run takes its steps in, and the steps the script leaves out;
// the run and isutool's plan both follow this walk.
TEST(RunSteps, TheScriptDecidesWhichStepsRunInOneOrder) {
    using S = RunStep;
    // One row per script shape. Read together, the rows say Launch comes last and only for 'b' or
    // 'i' when not silent, NoShortcuts removes Shortcuts, and NoUninstallInfo puts
    // NoUninstallSupport in place of Entry, Log, Record and Digest.
    struct Case {
        const char* name;
        bool noShortcuts, noUninstallInfo;
        char launchMode;
        bool silent;
        std::vector<RunStep> steps;
    } cases[] = {
        {"everything", false, false, 'b', false,
         {S::Files, S::Shortcuts, S::Entry, S::Log, S::Record, S::Digest, S::Launch}},
        {"start asked with i", false, false, 'i', false,
         {S::Files, S::Shortcuts, S::Entry, S::Log, S::Record, S::Digest, S::Launch}},
        {"no start asked", false, false, 'u', false, {S::Files, S::Shortcuts, S::Entry, S::Log, S::Record, S::Digest}},
        {"a silent run starts nothing", false, false, 'b', true,
         {S::Files, S::Shortcuts, S::Entry, S::Log, S::Record, S::Digest}},
        {"no shortcuts", true, false, ' ', false, {S::Files, S::Entry, S::Log, S::Record, S::Digest}},
        {"no uninstall support", false, true, 'b', false, {S::Files, S::Shortcuts, S::NoUninstallSupport, S::Launch}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupScriptRecord script;
        script.NoShortcuts = c.noShortcuts;
        script.NoUninstallInfo = c.noUninstallInfo;
        script.LaunchMode = c.launchMode;
        std::vector<RunStep> walked;
        // The sink captures nothing; the vector reaches it only through the context pointer, and
        // returning true lets the walk go on.
        WalkRunSteps(script, c.silent, [](RunStep step, void* context) {
            static_cast<std::vector<RunStep>*>(context)->push_back(step);
            return true;
        }, &walked);
        EXPECT_EQ(walked, c.steps);
    }
}

// A package that cannot be read stops the run after the copy step: nothing
// is registered for files that were never copied.
TEST(RunSteps, ASinkThatRefusesAStepEndsTheWalk) {
    SetupScriptRecord script;
    script.LaunchMode = 'b';
    std::vector<RunStep> walked;
    WalkRunSteps(script, false, [](RunStep step, void* context) {
        static_cast<std::vector<RunStep>*>(context)->push_back(step);
        // Refusing Files must end the walk at once: the expected list holds Files and nothing
        // after it.
        return step != RunStep::Files;
    }, &walked);
    EXPECT_EQ(walked, std::vector<RunStep>{RunStep::Files});
}

// The program group's shortcuts only when its box is ticked, one for each
// named entry: a blank entry makes no ".lnk" of its own.
TEST(ShortcutSteps, TheGroupsBoxAndItsNamedEntriesDecide) {
    // Entries 0 and 2 are named and entry 1 is left blank, with three entries counted and two
    // marked as dropped from the table.
    SetupScriptRecord script;
    script.GroupIconTable[0].LinkName = "Read Me";
    script.GroupIconTable[0].LinkFolder = "My App";
    script.GroupIconTable[2].LinkName = "Uninstall";
    script.GroupIconTable[2].LinkFolder = "My App";
    script.GroupIconCount = 3;
    script.GroupIconsDropped = 2;
    struct Walked {
        std::string steps;
    };
    // Only the group box is set. Each step becomes text: "N dropped; " for a Dropped step, the
    // link path for a Link step, tagged " outside" when it is not in the group.
    auto walk = [&](bool group) {
        IconChoices choices;
        choices.group = group;
        Walked walked;
        WalkShortcutSteps(script, "C:\\Programs", choices, [](const ShortcutStep& step, void* context) {
            std::string& out = static_cast<Walked*>(context)->steps;
            if (step.kind == ShortcutStepKind::Dropped) out += std::to_string(step.count) + " dropped; ";
            if (step.kind == ShortcutStepKind::Link)
                out += std::string(step.link.view()) + (step.inGroup ? "; " : " outside; ");
        }, &walked);
        return walked.steps;
    };
    // The dropped count comes before the links, the blank entry gives no link, and both links are
    // in the group.
    EXPECT_EQ(walk(true), "2 dropped; C:\\Programs\\My App\\Read Me.lnk; C:\\Programs\\My App\\Uninstall.lnk; ");
    // With the box unticked, not even the dropped count is reported.
    EXPECT_EQ(walk(false), "");
}

TEST(ProgressText, StatusLinesAndSpinner) {
    // Each line starts with a carriage return; level 4 adds "ERROR: " and level 5 shows the text
    // as it is.
    EXPECT_EQ(StatusLineText(4, "Disk full").view(), "\rERROR: Disk full");
    EXPECT_EQ(StatusLineText(5, "Disk full").view(), "\rDisk full");
    EXPECT_EQ(StatusLineText(5, "").view(), "\r");
    std::string seen;
    char c = '|';
    // The spinner cycles through | / - \; a character outside that cycle comes back unchanged.
    for (int k = 0; k < 5; ++k) seen += c = NextSpinnerChar(c);
    EXPECT_EQ(seen, "/-\\|/");
    EXPECT_EQ(NextSpinnerChar(' '), ' ');
}

// Elapsed time is the unsigned difference and must be strictly greater than the interval: 1100
// after 1000 is exactly 100 and does not count. Across a wrap, 85 after 0xFFFFFFF0 is 16 + 85 =
// 101 and counts, while 50 gives 66 and does not.
TEST(ProgressText, IntervalsCountOnlyWhenMoreThanTheirLengthHasPassed) {
    struct Case {
        uint32_t now, last, interval;
        bool passed;
    } cases[] = {
        {1100, 1000, 100, false},     {1101, 1000, 100, true}, {1000, 1000, 100, false}, {50, 0xFFFFFFF0u, 100, false},
        {85, 0xFFFFFFF0u, 100, true}, {1050, 1000, 50, false}, {1051, 1000, 50, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IntervalPassed(c.now, c.last, c.interval), c.passed) << c.now << " after " << c.last;
}

// BarShift is the fewest right shifts that bring the total to 0x7FFFFFFF or below. 5 GiB is
// 0x140000000: one shift leaves 0xA0000000, still too big, and two leave 0x50000000. All ones
// needs 33, leaving 2^31 - 1.
TEST(ProgressText, BarShiftKeepsTheTotalInASigned32BitRange) {
    EXPECT_EQ(BarShift(0), 0);
    EXPECT_EQ(BarShift(0x7FFFFFFFu), 0);
    EXPECT_EQ(BarShift(0x80000000u), 1);
    EXPECT_EQ(BarShift(5ull << 30), 2);  // 5 GiB
    EXPECT_EQ(BarShift(~0ull), 33);
}

}  // namespace
