// The default walk through all five pages, and what the install left behind.
#include <gtest/gtest.h>

#include <shlobj.h>

#include "wizard_session.h"

using namespace wizard;

namespace {

// The install folder the test expects the script destination "~v\\~b" to become; DemoScript sets
// ~b to the name without spaces, so "Walk Demo" gives "WalkDemo".
const char kDest[] = "C:\\Program Files\\Vst\\WalkDemo";

TEST(WizardWalk, DefaultChoicesInstallFilesShortcutsRegistryAndLog) {
    // No icons argument, so DemoScript's default [SpecialIcons] lines apply, and the
    // program-folder checks below depend on them.
    std::string package = MakePackage("walk", DemoScript("Walk Demo", "~v\\~b", "~z=0\r\n~u=0\r\n"),
                                      {{"readme.txt", "Read me first.\r\n"}, {"notes.txt", "Notes.\r\n"}});
    Session s;
    std::string why;
    // Started with no arguments; each page below is reached by a click on Next.
    ASSERT_TRUE(Start(s, package, "", &why)) << why;

    auto c = WaitForPage(s, kWelcome);
    Snapshot(s, "1-welcome");
    // The welcome page comes first, so there is nothing to go back to.
    EXPECT_FALSE(IsVisible(c, kBack)) << Describe(c);
    EXPECT_EQ(TextOf(c, kNext), "&Next >");
    EXPECT_EQ(driver::FocusedControl(s.window), GetDlgItem(s.window, kNext));
    // The shared box shows the [0] section DemoScript writes, "Welcome to " plus the name.
    EXPECT_EQ(TextOf(c, kSharedId), "Welcome to Walk Demo.\r\n");

    c = Press(s, kNext, kDestination);
    Snapshot(s, "2-destination");
    ASSERT_EQ(PageShown(c), kDestination) << Describe(c);
    EXPECT_EQ(TextOf(c, kDestinationField), kDest);
    EXPECT_TRUE(IsVisible(c, kBrowse) && IsEnabled(c, kBrowse));
    EXPECT_EQ(TextOf(c, kBack), "< &Back");
    EXPECT_EQ(TextOf(c, kCancel), "&Cancel");

    c = Press(s, kNext, kProgramFolder);
    Snapshot(s, "3-program-folder");
    ASSERT_EQ(PageShown(c), kProgramFolder) << Describe(c);
    EXPECT_EQ(TextOf(c, kProgramFolderField), "Walk Demo");
    EXPECT_TRUE(IsTicked(c, kGroupBox));
    // Its message explains the expected state: the default icons include "~s=h".
    EXPECT_FALSE(IsVisible(c, kStartupBox)) << "~s=h hides the Startup box";
    EXPECT_TRUE(IsVisible(c, kDesktopBox) && IsTicked(c, kDesktopBox));
    EXPECT_TRUE(IsVisible(c, kStartMenuBox) && !IsTicked(c, kStartMenuBox));

    c = Press(s, kNext, kReady);
    Snapshot(s, "4-ready");
    ASSERT_EQ(PageShown(c), kReady) << Describe(c);
    // Only DeskTop is listed under Special Icons, the one box left ticked on the previous page.
    EXPECT_EQ(TextOf(c, kSharedId), std::string("Target Folder:  ") + kDest +
                                        "\r\n\r\nProgram Folder:  Walk Demo\r\n\r\nSpecial Icons\r\n   DeskTop");

    c = Press(s, kNext, kCompleted);
    Snapshot(s, "5-completed");
    ASSERT_EQ(PageShown(c), kCompleted) << Describe(c);
    EXPECT_EQ(TextOf(c, kOk), "&OK");
    EXPECT_FALSE(IsVisible(c, kBack) || IsVisible(c, kNext));
    EXPECT_EQ(driver::FocusedControl(s.window), GetDlgItem(s.window, kOk));

    // Every paint runs the page routine again; the closing sentence must not pile up.
    std::vector<char> before = driver::CapturePixels(s.window);
    // Three forced repaints, each drawn at once, with a pause for the page routine to run.
    for (int i = 0; i < 3; ++i) {
        RedrawWindow(s.window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Sleep(300);
    }
    // The captures are compared byte for byte, so any changed pixel fails.
    EXPECT_TRUE(before == driver::CapturePixels(s.window)) << "repaints changed the completed page";

    // Escape on the completed page closes without the cancel question.
    driver::PressKey(s.window, VK_ESCAPE);
    EXPECT_TRUE(WaitForEnd(s)) << "no end after Escape";
    // No "#32770" window of the process may remain, so no cancel question was shown.
    EXPECT_EQ(driver::FindTopWindow("#32770", s.process.id), nullptr);
    EXPECT_EQ(s.exitCode, 0u);
    Stop(s);

    // Stop has run, so what follows reads only what the finished install left on disk and in the
    // registry.
    EXPECT_EQ(driver::ReadTextFile(std::string(kDest) + "\\readme.txt"), "Read me first.\r\n");
    EXPECT_TRUE(driver::FileExists(std::string(kDest) + "\\notes.txt"));
    // The [GroupIcons] line "Read Me=~i>~a\\readme.txt" puts the link in a group named after ~i,
    // the app name.
    std::string group = SpecialFolder(CSIDL_PROGRAMS) + "\\Walk Demo\\Read Me.lnk";
    EXPECT_EQ(LinkTarget(group), std::string(kDest) + "\\readme.txt") << group;
    EXPECT_TRUE(driver::FileExists(SpecialFolder(CSIDL_DESKTOPDIRECTORY) + "\\Read Me.lnk"));
    // The Startup box was hidden, so no startup link may exist.
    EXPECT_FALSE(driver::FileExists(SpecialFolder(CSIDL_STARTUP) + "\\Read Me.lnk"));
    // The key is named after ~u, which DemoScript sets to the app name.
    std::string key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Walk Demo";
    EXPECT_FALSE(ReadRegistry(HKEY_LOCAL_MACHINE, key, "DisplayName").empty());
    EXPECT_FALSE(ReadRegistry(HKEY_LOCAL_MACHINE, key, "UninstallString").empty());
    std::string log = driver::ReadTextFile(std::string(kDest) + "\\Walk Demo.uns");
    EXPECT_NE(log.find(kDest), std::string::npos) << log;
    EXPECT_NE(log.find("Read Me"), std::string::npos) << log;
}

}  // namespace
