/*
 * Checks the wizard's pure rules: where Next and Back lead under the two skip options, when
 * copying is refused, how a button code splits into id, default flag and label, the summary of the
 * choices, and the texts of the completed page. Each table row is one case, named in its failure
 * message.
 */
#include "ui/wizard_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "state/ids_and_texts.h"

namespace {

// A page, the two skip flags, and the pages that Next and Back are expected to reach from it.
struct NavCase {
    const char* name;
    int page;
    bool skipDestination;
    bool noShortcuts;
    int next;
    int back;
};

// With both skips, Next from Welcome goes straight to copying. Back mirrors the skips: from Ready
// it returns to Program Folder, to Destination without shortcuts, and to Welcome with both skips.
// Back from Welcome and Next from copying stay put.
const NavCase kNavCases[] = {
    {"welcome", kWelcomePage, false, false, kDestinationPage, kWelcomePage},
    {"welcome skip dest", kWelcomePage, true, false, kProgramFolderPage, kWelcomePage},
    {"welcome no shortcuts", kWelcomePage, false, true, kDestinationPage, kWelcomePage},
    {"welcome both skips starts copying", kWelcomePage, true, true, kCopyingPage, kWelcomePage},
    {"destination", kDestinationPage, false, false, kProgramFolderPage, kWelcomePage},
    {"destination no shortcuts", kDestinationPage, false, true, kReadyPage, kWelcomePage},
    {"program folder", kProgramFolderPage, false, false, kReadyPage, kDestinationPage},
    {"program folder skip dest", kProgramFolderPage, true, false, kReadyPage, kWelcomePage},
    {"ready", kReadyPage, false, false, kCopyingPage, kProgramFolderPage},
    {"ready skip dest", kReadyPage, true, false, kCopyingPage, kProgramFolderPage},
    {"ready no shortcuts", kReadyPage, false, true, kCopyingPage, kDestinationPage},
    {"ready both skips", kReadyPage, true, true, kCopyingPage, kWelcomePage},
    {"copying stays on next", kCopyingPage, false, false, kCopyingPage, kReadyPage},
};

TEST(WizardRules, NextAndBackFollowTheSkipOptions) {
    for (const NavCase& c : kNavCases) {
        PageSkips skips{c.skipDestination, c.noShortcuts};
        EXPECT_EQ(NextPage(c.page, kLastPage, skips), c.next) << c.name;
        EXPECT_EQ(BackPage(c.page, skips), c.back) << c.name;
    }
}

TEST(WizardRules, CopyingIsRefusedOnlyForAnEmptyDestination) {
    EXPECT_TRUE(RefusesCopying(kCopyingPage, ""));
    // Spaces alone count as empty. On the program folder page, an empty destination is not
    // refused.
    EXPECT_TRUE(RefusesCopying(kCopyingPage, "   "));
    EXPECT_FALSE(RefusesCopying(kCopyingPage, "C:\\App"));
    EXPECT_FALSE(RefusesCopying(kProgramFolderPage, ""));
}

// A code, then whether it shows the button, whether it carries an id and which one, whether it
// makes the button default, and its label.
struct CodeCase {
    const char* code;
    bool shown;
    bool hasId;
    int id;
    bool makeDefault;
    const char* label;
};

// A lone 1 gives neither id nor label, while 1234 gives id 1234. Digits followed by letters, as in
// 12ab, are taken whole as the label, and a lone ~ is neither default nor label. $4D2 gives the
// same id 1234, and the ~ after it makes the button default.
const CodeCase kCodeCases[] = {
    {"", false, false, 0, false, ""},
    {kNextButtonCode, true, false, 0, true, "&Next >"},
    {kCancelButtonCode, true, false, 0, false, "&Cancel"},
    {"< &Back", true, false, 0, false, "< &Back"},
    {"~1", true, false, 0, true, ""},
    {"1", true, false, 0, false, ""},
    {kOkButtonCode, true, true, kOkButtonId, true, "&OK"},
    {"1234", true, true, 1234, false, ""},
    {"1234&OK", true, true, 1234, false, "&OK"},
    {"~", true, false, 0, false, ""},
    {"$4D2~&OK", true, true, 1234, true, "&OK"},
    {"12ab", true, false, 0, false, "12ab"},
};

TEST(WizardRules, ButtonCodesGiveIdDefaultAndLabel) {
    for (const CodeCase& c : kCodeCases) {
        ButtonCode parsed = ParseButtonCode(c.code);
        EXPECT_EQ(parsed.shown, c.shown) << c.code;
        EXPECT_EQ(parsed.hasId, c.hasId) << c.code;
        if (c.hasId) EXPECT_EQ(parsed.controlId, c.id) << c.code;
        EXPECT_EQ(parsed.makeDefault, c.makeDefault) << c.code;
        EXPECT_EQ(std::string(parsed.label.view()), c.label) << c.code;
    }
}

TEST(WizardRules, SummaryListsGroupAndCheckedIconsInOrder) {
    // Sections are separated by a blank line, and each icon line is indented three spaces.
    SummaryChoices all{"C:\\App", "My App", false, {true, {true, true, true, true}}};
    EXPECT_EQ(std::string(BuildSummary(all).view()),
              "Target Folder:  C:\\App\r\n\r\nProgram Folder:  My App\r\n\r\nSpecial Icons"
              "\r\n   Startup\r\n   DeskTop\r\n   Start Menu\r\n   Programs Menu");

    // Without the group, the Program Folder section is left out; with no icon checked, the Special
    // Icons heading is left out too.
    SummaryChoices noGroup{"C:\\App", "My App", false, {false, {false, true, false, false}}};
    EXPECT_EQ(std::string(BuildSummary(noGroup).view()), "Target Folder:  C:\\App\r\n\r\nSpecial Icons\r\n   DeskTop");

    SummaryChoices groupOnly{"C:\\App", "My App", false, {true, {false, false, false, false}}};
    EXPECT_EQ(std::string(BuildSummary(groupOnly).view()), "Target Folder:  C:\\App\r\n\r\nProgram Folder:  My App");

    // With the third field set, only the target line remains, even when the target is empty.
    SummaryChoices noShortcuts{"", "My App", true, {true, {true, true, true, true}}};
    EXPECT_EQ(std::string(BuildSummary(noShortcuts).view()), "Target Folder:  ");
}

TEST(WizardRules, CompletedPageIsHonestAboutFailures) {
    EXPECT_EQ(CompletedTitle(false), "Setup successfully completed...");
    EXPECT_EQ(CompletedTitle(true), "Setup completed with errors.");
}

TEST(WizardRules, ClosingSentenceIsAppendedOnce) {
    // The sentence is added only once: a body that already ends with it, or either flag set, comes
    // back unchanged.
    const std::string hint = "\r\rYou may launch the application by selecting the icons installed.";
    Text body = "\r\rCopying...\r\rCopy Program Files";
    Text once = WithClosingSentence(body, false, false);
    EXPECT_EQ(std::string(once.view()), std::string(body.view()) + hint);
    EXPECT_EQ(WithClosingSentence(once, false, false), once);
    EXPECT_EQ(WithClosingSentence(body, true, false), body);
    EXPECT_EQ(WithClosingSentence(body, false, true), body);
}

TEST(WizardRules, BoxTextTurnsLoneCarriageReturnsIntoLineBreaks) {
    // Leading lone CRs are dropped, each other lone CR becomes CR LF, and CR LF pairs are kept.
    // The result is A, B, a blank line and C, each ended by CR LF.
    EXPECT_EQ(std::string(BodyAsBoxText("\r\rA\r\nB\r\rC\r").view()), "A\r\nB\r\n\r\nC\r\n");
    EXPECT_EQ(BodyAsBoxText(""), "");
}

}  // namespace
