/*
 * Checks three pure rules of the folder browser: which folder is first selected for a starting
 * text, how a typed name joins the current folder with one backslash, and which paths are accepted
 * as folder names.
 */
#include "ui/folder_browser_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FolderBrowserRules, InitialSelection) {
    // An empty start gives a single space, and a bare drive gains its root backslash; a full path
    // is kept as given.
    EXPECT_EQ(InitialSelectionFor(""), " ");
    EXPECT_EQ(InitialSelectionFor("C:"), "C:\\");
    EXPECT_EQ(InitialSelectionFor("C:\\Apps"), "C:\\Apps");
}

TEST(FolderBrowserRules, NewFolderPathJoinsWithOneBackslash) {
    struct Case {
        const char* current;
        const char* name;
        const char* path;
    } cases[] = {
        {"C:\\Apps", "New", "C:\\Apps\\New"},
        {"C:\\Apps", "\\New", "C:\\Apps\\New"},
        {"C:\\", "New", "C:\\New"},
        {"C:\\Apps", "New\\Sub", "C:\\Apps\\New\\Sub"},
    };
    for (const Case& c : cases) EXPECT_EQ(std::string(NewFolderPath(c.current, c.name).view()), c.path) << c.name;
}

TEST(FolderBrowserRules, NamesTheFileSystemRefusesAreRejected) {
    EXPECT_TRUE(IsValidFolderPath("C:\\Apps\\New\\Sub"));
    EXPECT_TRUE(IsValidFolderPath("C:\\Program Files\\My App 1.0"));
    for (const char* bad : {"C:\\Apps\\a*b", "C:\\Apps\\what?", "C:\\Apps\\a:b", "C:\\Apps\\x|y", "C:\\Apps\\<n>", ""})
        EXPECT_FALSE(IsValidFolderPath(bad)) << bad;
}

}  // namespace
