/*
 * Tests the setup wizard's pure rules through tables and direct calls: how Next and Back move
 * across the five pages under the two skip options, when copying is refused, how a button code
 * splits into a control id, a default flag and a label, how the summary and completed-page texts
 * are built, and how body text becomes message-box text. Each expectation is a literal, so a
 * change to any rule shows up as a mismatch with the row's name or code in the message.
 */
#include "ui/wizard_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One navigation row: the page the user is on, the two skip flags, and the pages Next and Back
// must lead to.
struct NavCase {
    const char* name;
    int page;
    bool skipDestination;
    bool noShortcuts;
    int next;
    int back;
};

// With both skips, Next from page 1 lands straight on page 5 and Back from page 4 returns to 1.
// Back from page 1 stays on 1, and Next from page 5 stays on 5.
const NavCase kNavCases[] = {
    {"welcome", 1, false, false, 2, 1},
    {"welcome skip dest", 1, true, false, 3, 1},
    {"welcome no shortcuts", 1, false, true, 2, 1},
    {"welcome both skips starts copying", 1, true, true, 5, 1},
    {"destination", 2, false, false, 3, 1},
    {"destination no shortcuts", 2, false, true, 4, 1},
    {"program folder", 3, false, false, 4, 2},
    {"program folder skip dest", 3, true, false, 4, 1},
    {"ready", 4, false, false, 5, 3},
    {"ready skip dest", 4, true, false, 5, 3},
    {"ready no shortcuts", 4, false, true, 5, 2},
    {"ready both skips", 4, true, true, 5, 1},
    {"copying stays on next", 5, false, false, 5, 4},
};

TEST(WizardRules, NextAndBackFollowTheSkipOptions) {
    for (const NavCase& c : kNavCases) {
        PageSkips skips{c.skipDestination, c.noShortcuts};
        // The 5 passed here is the page count the rows assume; Next never goes past it, as the
        // last row shows.
        EXPECT_EQ(NextPage(c.page, 5, skips), c.next) << c.name;
        EXPECT_EQ(BackPage(c.page, skips), c.back) << c.name;
    }
}

// Copying is refused only on page 5, and only when the destination is blank; whitespace alone
// counts as blank. The same empty destination on page 3 is not refused.
TEST(WizardRules, CopyingIsRefusedOnlyForAnEmptyDestination) {
    EXPECT_TRUE(RefusesCopying(5, ""));
    EXPECT_TRUE(RefusesCopying(5, "   "));
    EXPECT_FALSE(RefusesCopying(5, "C:\\App"));
    EXPECT_FALSE(RefusesCopying(3, ""));
}

struct CodeCase {
    const char* code;
    bool shown;
    bool hasId;
    int id;
    bool makeDefault;
    const char* label;
};

// An empty code hides the button. A leading number gives the control id, in decimal or with "$" in
// hex ($7D4 is 2004), yet "1", "~1" and "12ab" give no id. A "~" after the number makes the button
// the default and is not kept in the label, and "12ab" keeps its whole text as the label.
const CodeCase kCodeCases[] = {
    {"", false, false, 0, false, ""},
    {"~&Next >", true, false, 0, true, "&Next >"},
    {"&Cancel", true, false, 0, false, "&Cancel"},
    {"< &Back", true, false, 0, false, "< &Back"},
    {"~1", true, false, 0, true, ""},
    {"1", true, false, 0, false, ""},
    {"2004~&OK", true, true, 2004, true, "&OK"},
    {"2004", true, true, 2004, false, ""},
    {"2004&OK", true, true, 2004, false, "&OK"},
    {"~", true, false, 0, false, ""},
    {"$7D4~&OK", true, true, 2004, true, "&OK"},
    {"12ab", true, false, 0, false, "12ab"},
};

TEST(WizardRules, ButtonCodesGiveIdDefaultAndLabel) {
    for (const CodeCase& c : kCodeCases) {
        ButtonCode parsed = ParseButtonCode(c.code);
        EXPECT_EQ(parsed.shown, c.shown) << c.code;
        EXPECT_EQ(parsed.hasId, c.hasId) << c.code;
        // The id is compared only for rows that expect one, since it is unspecified otherwise.
        if (c.hasId) EXPECT_EQ(parsed.controlId, c.id) << c.code;
        EXPECT_EQ(parsed.makeDefault, c.makeDefault) << c.code;
        EXPECT_EQ(std::string(parsed.label.view()), c.label) << c.code;
    }
}

// The fields are the target, the group name, a flag that leaves only the target line, and then the
// group, Startup, DeskTop, Start Menu and Programs Menu flags. Blocks are separated by an empty
// CRLF line, and each icon is indented by three spaces.
TEST(WizardRules, SummaryListsGroupAndCheckedIconsInOrder) {
    SummaryChoices all{"C:\\App", "My App", false, true, true, true, true, true};
    EXPECT_EQ(std::string(BuildSummary(all).view()),
              "Target Folder:  C:\\App\r\n\r\nProgram Folder:  My App\r\n\r\nSpecial Icons"
              "\r\n   Startup\r\n   DeskTop\r\n   Start Menu\r\n   Programs Menu");

    SummaryChoices noGroup{"C:\\App", "My App", false, false, false, true, false, false};
    EXPECT_EQ(std::string(BuildSummary(noGroup).view()), "Target Folder:  C:\\App\r\n\r\nSpecial Icons\r\n   DeskTop");

    SummaryChoices groupOnly{"C:\\App", "My App", false, true, false, false, false, false};
    EXPECT_EQ(std::string(BuildSummary(groupOnly).view()), "Target Folder:  C:\\App\r\n\r\nProgram Folder:  My App");

    // With the third flag set, nothing but the target line is produced, even though every other
    // flag is on.
    SummaryChoices noShortcuts{"", "My App", true, true, true, true, true, true};
    EXPECT_EQ(std::string(BuildSummary(noShortcuts).view()), "Target Folder:  ");
}

TEST(WizardRules, CompletedPageIsHonestAboutFailures) {
    EXPECT_EQ(CompletedTitle(false), "Setup successfully completed...");
    EXPECT_EQ(CompletedTitle(true), "Setup completed with errors.");
}

// Appending to a text that already ends with the sentence gives the same text back, and either
// flag set leaves the body unchanged.
TEST(WizardRules, ClosingSentenceIsAppendedOnce) {
    const std::string hint = "\r\rYou may launch the application by selecting the icons installed.";
    Text body = "\r\rCopying...\r\rCopy Program Files";
    Text once = WithClosingSentence(body, false, false);
    EXPECT_EQ(std::string(once.view()), std::string(body.view()) + hint);
    EXPECT_EQ(WithClosingSentence(once, false, false), once);
    EXPECT_EQ(WithClosingSentence(body, true, false), body);
    EXPECT_EQ(WithClosingSentence(body, false, true), body);
}

// The two leading CRs are dropped, each lone CR becomes CRLF and an existing CRLF is kept:
// "\r\rA\r\nB\r\rC\r" becomes "A\r\nB\r\n\r\nC\r\n".
TEST(WizardRules, BoxTextTurnsLoneCarriageReturnsIntoLineBreaks) {
    EXPECT_EQ(std::string(BodyAsBoxText("\r\rA\r\nB\r\rC\r").view()), "A\r\nB\r\n\r\nC\r\n");
    EXPECT_EQ(BodyAsBoxText(""), "");
}

}  // namespace
