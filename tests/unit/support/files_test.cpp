/*
 * Tests the folder search, the existence checks and directory creation against real files in a
 * scratch folder. SearchTest's SetUp builds the same entries for every search test, including
 * dot-named ones that the search treats as hidden and a system file only where MakeSystem
 * succeeds. SearchAll drives SearchFirst and SearchNext until a nonzero code, then SearchClose
 * must leave SearchHandle null. The mask tests compare the sets of names each attribute bit lets
 * through. CreateDirectoryPath is checked for its return code, the failing level it names, and the
 * folders it reports through its callback.
 */
#include "support/files.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "scratch_folder.h"
#include "support/text.h"

namespace {

// All names a search returns, in a set because the platform's order is its own.
std::set<std::string> SearchAll(const Text& pattern, uint32_t mask, uint32_t* firstCode = nullptr) {
    std::set<std::string> names;
    TSearchRec rec;
    uint32_t code = SearchFirst(pattern, mask, rec);
    // The first call's code is kept apart because the loop ends on a nonzero code whether or not
    // anything matched.
    if (firstCode) *firstCode = code;
    while (code == 0) {
        names.insert(rec.SearchName.c_str());
        code = SearchNext(rec);
    }
    // However many names were found, the search must end on a nonzero code.
    EXPECT_NE(0u, code);
    SearchClose(rec);
    EXPECT_EQ(nullptr, rec.SearchHandle);
    return names;
}

class SearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = Text(ScratchFolder().c_str());
        WriteFileText((dir + "\\plain.txt").c_str(), "12345");
        WriteFileText((dir + "\\readonly.txt").c_str(), "r");
        MakeReadOnly((dir + "\\readonly.txt").c_str());
        WriteFileText((dir + "\\.hidden.txt").c_str(), "h");
        WriteFileText((dir + "\\system.txt").c_str(), "s");
        // When MakeSystem fails, the file is deleted so it cannot show up in the other tests'
        // expected sets, and hasSystemFile makes the system-mask test skip.
        hasSystemFile = MakeSystem((dir + "\\system.txt").c_str());
        if (!hasSystemFile) PlatDeleteFile((dir + "\\system.txt").c_str());
        CreateDirectoryPath(dir + "\\sub");
        CreateDirectoryPath(dir + "\\.hiddendir");
    }
    Text dir;
    bool hasSystemFile = false;
};

}  // namespace

// With kAttrDirectory, "*.*" returns "." and ".." and the subfolder, but neither dot-named file
// nor dot-named folder.
TEST_F(SearchTest, MaskDirectoryReturnsFilesAndDirectoriesButNothingHidden) {
    std::set<std::string> want = {".", "..", "plain.txt", "readonly.txt", "sub"};
    EXPECT_EQ(want, SearchAll(dir + "\\*.*", kAttrDirectory));
}

// Mask 0 leaves out every directory, "." and ".." included.
TEST_F(SearchTest, MaskZeroReturnsNoDirectories) {
    std::set<std::string> want = {"plain.txt", "readonly.txt"};
    EXPECT_EQ(want, SearchAll(dir + "\\*", 0));
}

TEST_F(SearchTest, MaskHiddenAddsHiddenEntries) {
    std::set<std::string> want = {".", "..", ".hidden.txt", ".hiddendir", "plain.txt", "readonly.txt", "sub"};
    EXPECT_EQ(want, SearchAll(dir + "\\*", kAttrDirectory | kAttrHidden));
}

TEST_F(SearchTest, MaskSystemAddsSystemEntries) {
    if (!hasSystemFile) GTEST_SKIP() << "the native stand-in has no system attribute";
    std::set<std::string> want = {"system.txt"};
    EXPECT_EQ(want, SearchAll(dir + "\\s*", kAttrSystem));
}

TEST_F(SearchTest, EntryFieldsDescribeTheFile) {
    TSearchRec rec;
    // Searching for "PLAIN.TXT" returns the name as stored, "plain.txt". sizeLow 5 is the five
    // bytes SetUp wrote.
    ASSERT_EQ(0u, SearchFirst(dir + "\\PLAIN.TXT", 0, rec));
    EXPECT_EQ("plain.txt", rec.SearchName);
    EXPECT_EQ(5u, rec.FindData.sizeLow);
    EXPECT_EQ(0u, rec.SearchAttr & kAttrDirectory);
    // Shifting right by 25 leaves only the year field in the top seven bits of the FAT date-time.
    EXPECT_GE(static_cast<uint32_t>(rec.FindData.dosDateTime) >> 25, 40u) << "FAT year after 2020";
    SearchClose(rec);

    ASSERT_EQ(0u, SearchFirst(dir + "\\readonly.txt", 0, rec));
    EXPECT_NE(0u, rec.SearchAttr & kAttrReadOnly);
    SearchClose(rec);
}

// The third row matches only entries that mask 0 excludes, which yields kErrNoMoreFiles rather
// than kErrFileNotFound. In every row the handle stays null, so closing twice is allowed and
// SearchNext still returns nonzero.
TEST_F(SearchTest, FailedSearchLeavesNothingToClose) {
    struct Case { const char* name; Text pattern; uint32_t mask; uint32_t code; } cases[] = {
        {"no match", dir + "\\*.none", 0, kErrFileNotFound},
        {"missing folder", dir + "\\missing\\*", 0, kErrPathNotFound},
        {"only excluded entries", dir + "\\.hid*", 0, kErrNoMoreFiles},
    };
    for (const Case& c : cases) {
        TSearchRec rec;
        EXPECT_EQ(c.code, SearchFirst(c.pattern, c.mask, rec)) << c.name;
        EXPECT_EQ(nullptr, rec.SearchHandle) << c.name;
        SearchClose(rec);
        SearchClose(rec);
        EXPECT_NE(0u, SearchNext(rec)) << c.name;
    }
}

// After the first close SearchHandle is null. The second close then has nothing to release, and
// SearchNext on the closed record returns nonzero.
TEST_F(SearchTest, CloseTwiceClosesOnce) {
    TSearchRec rec;
    ASSERT_EQ(0u, SearchFirst(dir + "\\*", kAttrDirectory, rec));
    SearchClose(rec);
    EXPECT_EQ(nullptr, rec.SearchHandle);
    SearchClose(rec);
    EXPECT_NE(0u, SearchNext(rec));
}

TEST_F(SearchTest, ExistenceTests) {
#ifdef _WIN32
    const Text root = "C:\\";
#else
    const Text root = "/";
#endif
    // A wildcard naming an existing file counts as a file. A backslash after a file name counts as
    // neither. A folder counts with or without a trailing backslash, and the empty name counts as
    // nothing.
    struct Case { Text name; bool file, directory; } cases[] = {
        {dir + "\\plain.txt", true, false},
        {dir + "\\readonly.txt", true, false},
        {dir + "\\.hidden.txt", true, false},
        {dir + "\\plain*", true, false},
        {dir + "\\plain.txt\\", false, false},
        {dir + "\\sub", false, true},
        {dir + "\\sub\\", false, true},
        {dir + "\\missing", false, false},
        {root, false, true},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.file, IsExistingFile(c.name)) << "IsExistingFile " << c.name.c_str();
        EXPECT_EQ(c.directory, IsExistingDirectory(c.name)) << "IsExistingDirectory " << c.name.c_str();
    }
}

TEST(CreateDirectoryPath, CreatesEveryMissingLevel) {
    Text dir = Text(ScratchFolder().c_str());
    CreateDirectoryPath(dir + "\\A");
    EXPECT_EQ(0u, CreateDirectoryPath(dir + "\\A\\B\\C")) << "levels that exist are no failure";
    EXPECT_TRUE(IsExistingDirectory(dir + "\\A\\B"));
    EXPECT_TRUE(IsExistingDirectory(dir + "\\A\\B\\C"));

    // A trailing backslash adds no empty level: X and Y are both created.
    CreateDirectoryPath(dir + "\\X\\Y\\");
    EXPECT_TRUE(IsExistingDirectory(dir + "\\X\\Y"));

    // A file in the way fails its level and every level below it; the first
    // failing level is named with the system's reason.
    WriteFileText((dir + "\\F").c_str(), "");
    Text failed;
    // Because F is a file, the first failing level written to failed is dir\F, not the deepest
    // level requested.
    EXPECT_EQ(kErrAlreadyExists, CreateDirectoryPath(dir + "\\F\\G\\H", &failed));
    EXPECT_FALSE(IsExistingDirectory(dir + "\\F\\G"));
    EXPECT_EQ(dir + "\\F", failed);

    // An empty path and a relative name are both accepted, and afterwards no folder of that
    // relative name exists.
    CreateDirectoryPath("");
    CreateDirectoryPath("SupportTestNewDir");
    EXPECT_FALSE(IsExistingDirectory("SupportTestNewDir"));
}

// The install record takes its folders from these reports: a folder that
// was there before is the machine's or another program's, never one to remove.
TEST(CreateDirectoryPath, ReportsOnlyTheFoldersItMade) {
    const Text dir = Text(ScratchFolder().c_str());
    MakeFolder((dir + "\\Vendor").c_str());
    MakeFolder((dir + "\\Vendor\\Shared").c_str());
    std::vector<std::string> made;
    // heard captures nothing, so it converts to the plain function pointer CreateDirectoryPath
    // takes. The context pointer carries the vector that collects each reported folder.
    auto heard = [](const Text& folder, void* context) {
        static_cast<std::vector<std::string>*>(context)->push_back(folder.c_str());
    };
    // Vendor and Shared already exist, so only App and then Data are reported. They come parent
    // first and without the trailing backslash the input ends with.
    EXPECT_EQ(0u, CreateDirectoryPath(dir + "\\Vendor\\Shared\\App\\Data\\", nullptr, heard, &made));
    EXPECT_EQ(made, (std::vector<std::string>{(dir + "\\Vendor\\Shared\\App").c_str(),
                                              (dir + "\\Vendor\\Shared\\App\\Data").c_str()}));
    made.clear();
    EXPECT_EQ(0u, CreateDirectoryPath(dir + "\\Vendor\\Shared\\App\\Data", nullptr, heard, &made));
    EXPECT_EQ(made, std::vector<std::string>{}) << "every level was there";
}

TEST(CurrentDirectory, IsAnExistingFolderWithoutTrailingBackslash) {
    Text cwd = CurrentDirectory();
    ASSERT_FALSE(cwd.empty());
    EXPECT_TRUE(IsExistingDirectory(cwd));
    // Paths of three characters or fewer, such as "C:\\", are skipped because there the backslash
    // is part of the root.
    if (cwd.size() > 3) EXPECT_NE('\\', cwd.back());
}
