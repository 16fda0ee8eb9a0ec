// Start modes, the skip options, the cancel question and the program-folder
// page's controls, each scenario with a package and destination of its own.
#include <gtest/gtest.h>

#include <shlobj.h>

#include "wizard_session.h"

using namespace wizard;

namespace {

// Keeps the session together with the controls seen on the first page, so each test can read that
// page without asking the window again.
struct Started {
    Session session;
    std::vector<driver::Control> controls;
};

// Starts a package named after the scenario and waits for `first`.
void StartScenario(Started& run, const std::string& name, const std::string& options, const std::string& arguments,
                   Page first, const std::string& icons = "~s=h\r\n~d=0\r\n~m=0\r\n~r=0\r\n") {
    // Each scenario gets its own package and a destination of its own, C:\Nav\<name>, holding one
    // readme file. Tests that care about the icon lines pass their own; the rest use the default.
    std::string package = MakePackage(name, DemoScript(name, "C:\\Nav\\" + name, options, icons),
                                      {{"readme.txt", "Read me.\r\n"}});
    std::string why;
    // A failed ASSERT here only returns from this helper. The test itself goes on with whatever
    // `run` holds.
    ASSERT_TRUE(Start(run.session, package, arguments, &why)) << name << ": " << why;
    run.controls = WaitForPage(run.session, first);
    ASSERT_EQ(PageShown(run.controls), first) << name << "\n" << Describe(run.controls);
}

// Cancel, answer Yes, and wait for the process to end; Stop follows in every case.
void CancelWithYes(Session& s) {
    driver::ClickControl(s.window, kCancel);
    HWND question = WaitForDialog(s);
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(Answer(question, IDYES));
    EXPECT_TRUE(WaitForEnd(s));
    Stop(s);
}

// A finished run must reach the completed page, end on OK and return exit code 0.
void FinishWithOk(Session& s) {
    auto c = WaitForPage(s, kCompleted);
    ASSERT_EQ(PageShown(c), kCompleted) << Describe(c);
    driver::ClickControl(s.window, kOk);
    EXPECT_TRUE(WaitForEnd(s));
    EXPECT_EQ(s.exitCode, 0u);
    Stop(s);
}

// With "AUTO", the wizard opens directly on the summary. The Start Menu line appears because this
// scenario's icons set ~m=1, and a single Next both installs and finishes.
TEST(WizardNavigation, AutoOpensTheSummaryWithTheScriptsChoicesAndOneNextInstalls) {
    Started run;
    StartScenario(run, "Auto", "~z=0\r\n~u=1\r\n", "AUTO", kReady, "~s=h\r\n~d=0\r\n~m=1\r\n~r=0\r\n");
    Snapshot(run.session, "auto-ready");
    EXPECT_EQ(TextOf(run.controls, kSharedId),
              "Target Folder:  C:\\Nav\\Auto\r\n\r\nProgram Folder:  Auto\r\n\r\nSpecial Icons\r\n   Start Menu");
    // The Startup box is read even though the page was never visited.
    EXPECT_FALSE(IsTicked(run.controls, kStartupBox)) << "an \"H\" box is never ticked";
    driver::ClickControl(run.session.window, kNext);
    FinishWithOk(run.session);
    EXPECT_TRUE(driver::FileExists("C:\\Nav\\Auto\\readme.txt"));
}

// Without "AUTO" the summary reads the fields; they hold the script's folders,
// not the empty texts of pages that never ran.
TEST(WizardNavigation, AnotherArgumentOpensTheSummaryWithTheScriptsFolders) {
    Started run;
    // Any argument other than "AUTO", here "/quiet", also opens the summary. The pages behind it
    // still hold the script's folders.
    StartScenario(run, "Param", "~z=0\r\n~u=1\r\n", "/quiet", kReady);
    EXPECT_EQ(TextOf(run.controls, kSharedId), "Target Folder:  C:\\Nav\\Param\r\n\r\nProgram Folder:  Param");
    auto c = Press(run.session, kBack, kProgramFolder);
    EXPECT_EQ(TextOf(c, kProgramFolderField), "Param");
    c = Press(run.session, kBack, kDestination);
    EXPECT_EQ(TextOf(c, kDestinationField), "C:\\Nav\\Param");
    CancelWithYes(run.session);
    EXPECT_FALSE(driver::FileExists("C:\\Nav\\Param\\readme.txt"));
}

// The page expected after Next on the welcome page and after Back on the summary, for one set of
// skip options.
struct SkipCase {
    const char* name;
    const char* options;
    Page afterNextFromWelcome;
    Page afterBackFromReady;
};

// The rows show that ~f=1 drops the destination page and ~z=1 drops the program-folder page. With
// both set, Next from the welcome page goes straight to the completed page, and Back from the
// summary returns to the welcome page.
const SkipCase kSkipCases[] = {
    {"NoSkip", "~f=0\r\n~z=0\r\n~u=1\r\n", kDestination, kProgramFolder},
    {"SkipDest", "~f=1\r\n~z=0\r\n~u=1\r\n", kProgramFolder, kProgramFolder},
    {"NoIcons", "~f=0\r\n~z=1\r\n~u=1\r\n", kDestination, kDestination},
    {"SkipBoth", "~f=1\r\n~z=1\r\n~u=1\r\n", kCompleted, kWelcome},
};

TEST(WizardNavigation, NextAndBackHonourTheSkipOptions) {
    // Each case starts two packages, suffixed Next and Back, so their destinations never collide.
    for (const SkipCase& c : kSkipCases) {
        SCOPED_TRACE(c.name);
        Started fromWelcome;
        StartScenario(fromWelcome, std::string(c.name) + "Next", c.options, "", kWelcome);
        auto shown = Press(fromWelcome.session, kNext, c.afterNextFromWelcome);
        EXPECT_EQ(PageShown(shown), c.afterNextFromWelcome) << Describe(shown);
        // Only in SkipBoth has anything been installed, so only there does the run end with OK
        // instead of a cancel.
        if (c.afterNextFromWelcome == kCompleted) {
            // Both pages skipped: Next on the welcome page has installed at once.
            EXPECT_TRUE(driver::FileExists("C:\\Nav\\" + std::string(c.name) + "Next\\readme.txt"));
            FinishWithOk(fromWelcome.session);
        } else {
            CancelWithYes(fromWelcome.session);
        }

        Started fromReady;
        // The argument "x" is just some argument other than AUTO, which opens the summary.
        StartScenario(fromReady, std::string(c.name) + "Back", c.options, "x", kReady);
        shown = Press(fromReady.session, kBack, c.afterBackFromReady);
        EXPECT_EQ(PageShown(shown), c.afterBackFromReady) << Describe(shown);
        CancelWithYes(fromReady.session);
    }
}

// With ~z=1, the summary names only the target folder, with no program folder line.
TEST(WizardNavigation, NoShortcutsLeavesOnlyTheTargetInTheSummary) {
    Started run;
    StartScenario(run, "Plain", "~z=1\r\n~u=1\r\n", "x", kReady);
    EXPECT_EQ(TextOf(run.controls, kSharedId), "Target Folder:  C:\\Nav\\Plain");
    CancelWithYes(run.session);
}

// Answering No keeps the same page and the process alive. Escape then asks the same question, and
// Yes ends with code 0 and nothing copied.
TEST(WizardNavigation, CancelAnsweredNoStaysAndYesEnds) {
    Started run;
    StartScenario(run, "Cancel", "~z=0\r\n~u=1\r\n", "", kWelcome);
    Press(run.session, kNext, kDestination);
    driver::ClickControl(run.session.window, kCancel);
    HWND question = WaitForDialog(run.session);
    ASSERT_NE(question, nullptr);
    Snapshot(run.session, "cancel-question");
    EXPECT_EQ(driver::DialogCaption(question), "Question");
    EXPECT_EQ(driver::DialogMessage(question), "Do you wish to cancel this Setup?");
    EXPECT_TRUE(Answer(question, IDNO));
    auto c = WaitForPage(run.session, kDestination);
    EXPECT_EQ(PageShown(c), kDestination) << Describe(c);
    EXPECT_FALSE(driver::HasExited(run.session.process));

    // Escape asks the same question.
    driver::PressKey(run.session.window, VK_ESCAPE);
    question = WaitForDialog(run.session);
    ASSERT_NE(question, nullptr) << "Escape on page 2 did not ask";
    EXPECT_TRUE(Answer(question, IDYES));
    EXPECT_TRUE(WaitForEnd(run.session));
    EXPECT_EQ(run.session.exitCode, 0u);
    Stop(run.session);
    EXPECT_FALSE(driver::FileExists("C:\\Nav\\Cancel\\readme.txt"));
}

// Clearing the group box disables both the folder field and the list of existing folders. The
// summary then drops the program folder, no group shortcut is made, and the uninstall log has no
// [DelGroupIcons] section.
TEST(WizardNavigation, ClearingTheGroupBoxDisablesTheFolderAndDropsTheGroup) {
    Started run;
    StartScenario(run, "NoGroup", "~z=0\r\n~u=0\r\n", "", kWelcome);
    Press(run.session, kNext, kDestination);
    auto c = Press(run.session, kNext, kProgramFolder);
    ASSERT_TRUE(IsEnabled(c, kProgramFolderField));
    Toggle(run.session, kGroupBox);
    c = Controls(run.session);
    EXPECT_FALSE(IsTicked(c, kGroupBox));
    EXPECT_FALSE(IsEnabled(c, kProgramFolderField));
    // Several controls share kSharedId across the pages, so only the visible one is taken as the
    // list.
    const driver::Control* list = nullptr;
    for (const driver::Control& k : c)
        if (k.id == kSharedId && k.visible) list = &k;
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->enabled);

    c = Press(run.session, kNext, kReady);
    EXPECT_EQ(TextOf(c, kSharedId), "Target Folder:  C:\\Nav\\NoGroup");
    driver::ClickControl(run.session.window, kNext);
    FinishWithOk(run.session);
    EXPECT_FALSE(driver::FileExists(SpecialFolder(CSIDL_PROGRAMS) + "\\NoGroup\\Read Me.lnk"));
    std::string log = driver::ReadTextFile("C:\\Nav\\NoGroup\\NoGroup.uns");
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(log.find("[DelGroupIcons]"), std::string::npos) << log;
}

// A box the script marks with ~m=1 is ticked again each time the page is entered, even after the
// user cleared it.
TEST(WizardNavigation, ScriptTickedBoxIsTickedAgainOnEveryVisitAndListFillsTheField) {
    Started run;
    StartScenario(run, "Visits", "~z=0\r\n~u=1\r\n", "", kWelcome, "~s=0\r\n~d=0\r\n~m=1\r\n~r=0\r\n");
    Press(run.session, kNext, kDestination);
    auto c = Press(run.session, kNext, kProgramFolder);
    EXPECT_TRUE(IsTicked(c, kStartMenuBox));
    EXPECT_TRUE(IsVisible(c, kStartupBox) && !IsTicked(c, kStartupBox));
    Toggle(run.session, kStartMenuBox);
    ASSERT_FALSE(IsTicked(Controls(run.session), kStartMenuBox));
    Press(run.session, kBack, kDestination);
    c = Press(run.session, kNext, kProgramFolder);
    EXPECT_TRUE(IsTicked(c, kStartMenuBox)) << "a box the script marks \"1\" is ticked on every entry";

    // A click on the first entry of the existing-folders list.
    HWND list = nullptr;
    for (const driver::Control& k : c)
        if (k.id == kSharedId && k.visible) list = k.handle;
    ASSERT_NE(list, nullptr);
    // A real mouse click 20 by 6 pixels inside the list's top-left corner lands on its first
    // entry. The wizard is brought to the front first so that the click reaches it.
    RECT box;
    GetWindowRect(list, &box);
    SetForegroundWindow(run.session.window);
    SetCursorPos(box.left + 20, box.top + 6);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    // Waits until the field no longer shows the scenario's default group, "Visits".
    c = driver::WaitForControls(
        run.session.window, driver::kStepTimeoutMs,
        [](const std::vector<driver::Control>& now) { return TextOf(now, kProgramFolderField) != "Visits"; });
    // The list holds the folders of the Programs menu, so the field now names one.
    std::string chosen = TextOf(c, kProgramFolderField);
    // The chosen name must be an existing folder in the Programs menu.
    DWORD attributes = GetFileAttributesA((SpecialFolder(CSIDL_PROGRAMS) + "\\" + chosen).c_str());
    EXPECT_TRUE(!chosen.empty() && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        << "field: " << chosen;
    Snapshot(run.session, "list-selection");
    CancelWithYes(run.session);
}

// Typed text on the destination page survives a visit to page 3; an emptied
// destination is refused before anything is copied to the drive's root.
TEST(WizardNavigation, TypedDestinationSurvivesPage3AndAnEmptyOneIsRefused) {
    Started run;
    StartScenario(run, "Typed", "~z=0\r\n~u=1\r\n", "", kWelcome);
    auto c = Press(run.session, kNext, kDestination);
    // This handle, taken on the first visit, is used again after Back. The test therefore relies
    // on the page keeping the same edit control.
    HWND field = VisibleControl(c, kDestinationField)->handle;
    driver::SetEditText(field, "C:\\Nav\\Typed2");
    Press(run.session, kNext, kProgramFolder);
    c = Press(run.session, kBack, kDestination);
    EXPECT_EQ(TextOf(c, kDestinationField), "C:\\Nav\\Typed2");

    driver::SetEditText(field, "");
    Press(run.session, kNext, kProgramFolder);
    c = Press(run.session, kNext, kReady);
    // "Target Folder:  " is 16 characters, and with CR LF that makes 18, so an empty destination
    // shows as nothing before the first break.
    EXPECT_EQ(TextOf(c, kSharedId).substr(0, 18), "Target Folder:  \r\n");
    driver::ClickControl(run.session.window, kNext);
    // The refusal comes on Next from the summary, and the summary is shown again after OK.
    HWND refusal = WaitForDialog(run.session);
    ASSERT_NE(refusal, nullptr) << "copying into an empty destination was not refused";
    Snapshot(run.session, "empty-destination");
    EXPECT_EQ(driver::DialogMessage(refusal), "Please choose a destination folder.");
    EXPECT_TRUE(Answer(refusal, IDOK));
    c = WaitForPage(run.session, kReady);
    EXPECT_EQ(PageShown(c), kReady) << Describe(c);
    CancelWithYes(run.session);
}

// Tabs until the control has the focus; false if it never gets it.
bool TabUntilFocused(HWND window, HWND control) {
    // Presses Tab at most 12 times. After each press it waits up to the step timeout for the focus
    // to move, so a slow change is not taken as a missed one.
    for (int k = 0; k < 12 && driver::FocusedControl(window) != control; ++k) {
        driver::PressKey(window, VK_TAB);
        DWORD start = GetTickCount();
        HWND before = driver::FocusedControl(window);
        while (driver::FocusedControl(window) == before && GetTickCount() - start < driver::kStepTimeoutMs) Sleep(20);
    }
    return driver::FocusedControl(window) == control;
}

// A page is set up when it is entered: a repaint, as when another window
// passed over it, leaves the focus in the field the user is typing in.
TEST(WizardNavigation, ARepaintLeavesTheFocusInTheField) {
    // The focus is put in each page's field with Tab, as a user would, before the window is
    // repainted.
    Started run;
    StartScenario(run, "Focus", "~z=0\r\n~u=1\r\n", "", kWelcome);
    struct {
        Page page;
        int field;
    } pages[] = {{kDestination, kDestinationField}, {kProgramFolder, kProgramFolderField}};
    for (const auto& p : pages) {
        auto c = Press(run.session, kNext, p.page);
        const driver::Control* field = VisibleControl(c, p.field);
        ASSERT_NE(field, nullptr) << Describe(c);
        ASSERT_TRUE(TabUntilFocused(run.session.window, field->handle)) << "Tab did not reach the field";
        // RDW_UPDATENOW returns once the window has painted.
        RedrawWindow(run.session.window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        // Compared after the synchronous repaint, so a page set up again on painting would already
        // have moved the focus.
        EXPECT_EQ(driver::FocusedControl(run.session.window), field->handle) << "a repaint moved the focus";
    }
    CancelWithYes(run.session);
}

}  // namespace
