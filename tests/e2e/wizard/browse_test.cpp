// Browse on the destination page under the shell's real folder dialog, with
// its Create button: an existing name, nested new folders, a name that cannot be one.
#include <gtest/gtest.h>

#include "wizard_session.h"

using namespace wizard;

namespace {

constexpr int kQueryField = 9;

// Clicks Create, types `name` into the query and confirms it.
void CreateNamed(const Session& s, HWND browse, const std::string& name) {
    driver::ClickControl(browse, kCreateFolderButtonId);
    HWND query = WaitForOtherDialog(s, browse);
    ASSERT_NE(query, nullptr) << "no query for the new folder's name";
    EXPECT_EQ(driver::DialogCaption(query), "Create New Folder");
    driver::SetEditText(GetDlgItem(query, kQueryField), name);
    EXPECT_TRUE(Answer(query, IDOK));
}

HWND OpenBrowse(const Session& s) {
    driver::ClickControl(s.window, kBrowse);
    return WaitForOtherDialog(s, nullptr);
}

TEST(WizardBrowse, CreateMakesNestedFoldersAndReopensOnTheNewOne) {
    CreateDirectoryA("C:\\Browse", nullptr);
    CreateDirectoryA("C:\\Browse\\Base", nullptr);
    CreateDirectoryA("C:\\Browse\\Base\\Old", nullptr);
    std::string package = MakePackage("browse", DemoScript("Browse", "C:\\Browse\\Base", "~z=1\r\n~u=1\r\n"), {});
    Session s;
    std::string why;
    ASSERT_TRUE(Start(s, package, "", &why)) << why;
    Press(s, kNext, kDestination);

    HWND browse = OpenBrowse(s);
    ASSERT_NE(browse, nullptr) << "no folder dialog";
    driver::SaveScreenshot(browse, "browse-dialog");
    EXPECT_NE(driver::DialogMessage(browse).find("Select a folder from the list below:"), std::string::npos)
        << driver::DialogMessage(browse);
    HWND create = GetDlgItem(browse, kCreateFolderButtonId);
    ASSERT_NE(create, nullptr);
    EXPECT_TRUE(IsWindowEnabled(create)) << "the initial folder exists, so Create is on";

    // An existing name is reported and the dialog stays.
    CreateNamed(s, browse, "Old");
    HWND exists = WaitForOtherDialog(s, browse);
    ASSERT_NE(exists, nullptr);
    EXPECT_EQ(driver::DialogMessage(exists), "Folder C:\\Browse\\Base\\Old already exists");
    EXPECT_EQ(driver::DialogCaption(exists), "Create New Folder");
    EXPECT_TRUE(Answer(exists, IDOK));
    EXPECT_TRUE(IsWindow(browse));

    // The existing folder is now selected, so the new levels go below it; the
    // dialog closes and comes back on the new folder.
    CreateNamed(s, browse, "New\\Sub");
    EXPECT_TRUE(driver::WaitForWindowGone(browse, driver::kStepTimeoutMs));
    HWND reopened = WaitForOtherDialog(s, browse);
    ASSERT_NE(reopened, nullptr) << "the folder dialog did not come back";
    DWORD attributes = GetFileAttributesA("C:\\Browse\\Base\\Old\\New\\Sub");
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_TRUE(Answer(reopened, IDOK));
    auto c = WaitForPage(s, kDestination);
    EXPECT_EQ(TextOf(c, kDestinationField), "C:\\Browse\\Base\\Old\\New\\Sub");

    // A name that cannot be a folder: told why, nothing made, the browse ends cancelled.
    browse = OpenBrowse(s);
    ASSERT_NE(browse, nullptr);
    CreateNamed(s, browse, "Bad\\a*b");
    HWND refused = WaitForOtherDialog(s, browse);
    ASSERT_NE(refused, nullptr) << "no message for a name that cannot be a folder";
    EXPECT_EQ(driver::DialogCaption(refused), "Create New Folder");
    EXPECT_FALSE(driver::DialogMessage(refused).empty());
    EXPECT_TRUE(Answer(refused, IDOK));
    EXPECT_TRUE(driver::WaitForWindowGone(browse, driver::kStepTimeoutMs));
    Sleep(1000);
    EXPECT_EQ(WaitForOtherDialog(s, nullptr, 500), nullptr) << "the browse should have ended";
    EXPECT_EQ(GetFileAttributesA("C:\\Browse\\Base\\Old\\New\\Sub\\Bad"), INVALID_FILE_ATTRIBUTES);
    c = Controls(s);
    EXPECT_EQ(TextOf(c, kDestinationField), "C:\\Browse\\Base\\Old\\New\\Sub");

    driver::ClickControl(s.window, kCancel);
    HWND question = WaitForDialog(s);
    ASSERT_NE(question, nullptr);
    Answer(question, IDYES);
    EXPECT_TRUE(WaitForEnd(s));
    Stop(s);
}

}  // namespace
