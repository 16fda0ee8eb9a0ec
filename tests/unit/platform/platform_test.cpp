// The boundary calls whose exact answers the engine relies on, checked in both
// builds so that the native stand-in keeps giving Windows' answers.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstring>

#include "scratch_folder.h"
#include "support/text.h"

namespace {
void WriteAll(const Text& name, const char* text) {
    PlatFile f = PlatCreateWrite(name.c_str());
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(strlen(text), PlatWrite(f, text, strlen(text)));
    PlatClose(f);
}

Text ReadAll(const Text& name) {
    PlatFile f = PlatOpenRead(name.c_str());
    if (!f) return "<none>";
    char buffer[256];
    size_t n = PlatRead(f, buffer, sizeof(buffer));
    PlatClose(f);
    return Text(buffer, n);
}
}  // namespace

TEST(PlatformFiles, BlockReadWriteAndSeek) {
    Text name = Text(ScratchFolder().c_str()) + "\\block.bin";
    WriteAll(name, "hello world");
    PlatFile f = PlatOpenRead(name.c_str());
    ASSERT_NE(nullptr, f);
    ASSERT_TRUE(PlatSeek(f, 6));
    char buffer[16] = {};
    EXPECT_EQ(5u, PlatRead(f, buffer, sizeof(buffer)));
    EXPECT_STREQ("world", buffer);
    EXPECT_EQ(0u, PlatRead(f, buffer, sizeof(buffer)));
    PlatClose(f);

    WriteAll(name, "new");
    EXPECT_EQ("new", ReadAll(name)) << "creating truncates";

    EXPECT_EQ(nullptr, PlatOpenRead((name + ".missing").c_str()));
    EXPECT_EQ(kErrFileNotFound, PlatLastError());
}

TEST(PlatformFiles, CopyAndDelete) {
    Text dir = Text(ScratchFolder().c_str());
    WriteAll(dir + "\\a.txt", "first");
    WriteAll(dir + "\\b.txt", "second");
    EXPECT_FALSE(PlatCopyFile((dir + "\\a.txt").c_str(), (dir + "\\b.txt").c_str(), true));
    EXPECT_EQ("second", ReadAll(dir + "\\b.txt"));
    EXPECT_TRUE(PlatCopyFile((dir + "\\a.txt").c_str(), (dir + "\\b.txt").c_str(), false));
    EXPECT_EQ("first", ReadAll(dir + "\\b.txt"));
    EXPECT_FALSE(PlatCopyFile((dir + "\\none.txt").c_str(), (dir + "\\c.txt").c_str(), false));
    EXPECT_EQ("<none>", ReadAll(dir + "\\c.txt"));

    EXPECT_TRUE(PlatDeleteFile((dir + "\\b.txt").c_str()));
    EXPECT_FALSE(PlatDeleteFile((dir + "\\b.txt").c_str()));
}

TEST(PlatformFolders, TooSmallBufferGivesNothingRatherThanACutPath) {
    using FolderCall = size_t (*)(char*, size_t);
    struct Case { const char* name; FolderCall call; } cases[] = {
        {"current", PlatCurrentDirectory}, {"windows", PlatWindowsDirectory}, {"system", PlatSystemDirectory},
    };
    for (const Case& c : cases) {
        char full[260];
        size_t n = c.call(full, sizeof(full));
        ASSERT_GT(n, 3u) << c.name;
        EXPECT_EQ(n, strlen(full)) << c.name;
        char small[4] = "xyz";
        EXPECT_EQ(0u, c.call(small, sizeof(small))) << c.name;
        EXPECT_STREQ("", small) << c.name;
    }
}

TEST(PlatformErrors, TextHasNoTrailingLineBreakAndFitsTheBuffer) {
    char text[256];
    size_t n = PlatErrorText(kErrFileNotFound, text, sizeof(text));
    ASSERT_GT(n, 0u);
    EXPECT_EQ(n, strlen(text));
    EXPECT_NE('\n', text[n - 1]);
    EXPECT_NE('\r', text[n - 1]);

    char small[5];
    n = PlatErrorText(kErrFileNotFound, small, sizeof(small));
    EXPECT_LT(n, sizeof(small));
    EXPECT_EQ(n, strlen(small));
}
