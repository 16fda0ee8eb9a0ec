// The boundary calls whose exact answers the engine relies on, checked in both
// builds so that the native stand-in keeps giving Windows' answers.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstring>

#include "scratch_folder.h"
#include "support/text.h"

namespace {
// Creates the file and writes the text without its NUL; the ASSERTs end only this helper, so a
// failed create still lets the calling test go on. A second call on the same name replaces the old
// content, as the truncation check below relies on.
void WriteAll(const Text& name, const char* text) {
    PlatFile f;
    ASSERT_EQ(0u, PlatCreateWrite(name.c_str(), &f));
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(0u, PlatWrite(f, text, strlen(text)));
    PlatClose(f);
}

Text ReadAll(const Text& name) {
    PlatFile f;
    if (PlatOpenRead(name.c_str(), &f) != 0) return "<none>";
    char buffer[256];
    size_t n = 0;
    EXPECT_EQ(0u, PlatRead(f, buffer, sizeof(buffer), &n));
    PlatClose(f);
    return Text(buffer, n);
}
}  // namespace

// In "hello world", offset 6 is the "w", so the read gives the 5 bytes of "world". The buffer
// starts zeroed because the read adds no NUL of its own, and EXPECT_STREQ needs one.
TEST(PlatformFiles, BlockReadWriteAndSeek) {
    Text name = Text(ScratchFolder().c_str()) + "\\block.bin";
    WriteAll(name, "hello world");
    PlatFile f;
    ASSERT_EQ(0u, PlatOpenRead(name.c_str(), &f));
    ASSERT_EQ(0u, PlatSeek(f, 6));
    char buffer[16] = {};
    size_t n = 0;
    EXPECT_EQ(0u, PlatRead(f, buffer, sizeof(buffer), &n));
    EXPECT_EQ(5u, n);
    EXPECT_STREQ("world", buffer);
    EXPECT_EQ(0u, PlatRead(f, buffer, sizeof(buffer), &n)) << "the end is no error";
    EXPECT_EQ(0u, n);
    PlatClose(f);

    // The old file holds 11 bytes; reading back exactly "new" shows that the create dropped the
    // remaining 8.
    WriteAll(name, "new");
    EXPECT_EQ("new", ReadAll(name)) << "creating truncates";
}

TEST(PlatformFiles, CopyAndDelete) {
    Text dir = Text(ScratchFolder().c_str());
    WriteAll(dir + "\\a.txt", "first");
    EXPECT_EQ(0u, PlatCopyNewFile((dir + "\\a.txt").c_str(), (dir + "\\b.txt").c_str(), 5, nullptr, nullptr));
    EXPECT_EQ("first", ReadAll(dir + "\\b.txt"));
    EXPECT_EQ("<none>", ReadAll(dir + "\\c.txt"));

    EXPECT_EQ(0u, PlatDeleteFile((dir + "\\b.txt").c_str()));
    EXPECT_EQ("<none>", ReadAll(dir + "\\b.txt"));
}

// The copy that writes a new file touches no file that was there, and leaves
// nothing behind when it fails: the engine removes no file after it.
TEST(PlatformFiles, CopyNewFileNeverTouchesAnExistingFileAndLeavesNoneOnFailure) {
    // One row per situation: whether the source exists, what the destination holds before the
    // copy, and what it must hold after.
    struct Case {
        const char* name;
        bool sourceThere;
        const char* destBefore;  // nullptr: no file
        bool succeeds;
        const char* destAfter;  // "<none>": no file
    };
    const Case cases[] = {
        {"new file", true, nullptr, true, "package"},
        {"existing file", true, "user's", false, "user's"},
        {"existing file, unreadable source", false, "user's", false, "user's"},
        {"new file, unreadable source", false, nullptr, false, "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases with no source or no destination rely on this folder holding neither file from
        // an earlier case.
        Text dir = Text(ScratchFolder().c_str());
        Text from = dir + "\\from.dat", to = dir + "\\to.dat";
        if (c.sourceThere) WriteAll(from, "package");
        if (c.destBefore) WriteAll(to, c.destBefore);
        PlatError code = PlatCopyNewFile(from.c_str(), to.c_str(), 7, nullptr, nullptr);
        if (c.succeeds)
            EXPECT_EQ(0u, code);
        else
            EXPECT_NE(0u, code);
        // The third case has no readable source, yet it still answers kErrFileExists: an existing
        // destination decides the code.
        if (c.destBefore) EXPECT_EQ(kErrFileExists, code);
        EXPECT_EQ(c.destAfter, ReadAll(to));
    }
}

// Each failure answers with the code Windows gives, which the error lines name.
TEST(PlatformFiles, FailuresAnswerWithTheSystemsCode) {
    Text dir = Text(ScratchFolder().c_str());
    WriteAll(dir + "\\file", "in the way");
    ASSERT_EQ(0u, PlatCreateDirectory((dir + "\\made").c_str()));
    // Starts from a non-null pointer (its own address), so the check below shows that the failed
    // calls wrote nullptr rather than leaving the value alone.
    PlatFile f = &f;
    PlatSearch search = &search;
    PlatFindData data;
    // Starts at 0, so the final check shows that the failed attributes call stored
    // kInvalidAttributes itself.
    uint32_t attributes = 0;
    struct Case {
        const char* name;
        PlatError code;
        PlatError expected;
    } cases[] = {
        {"open a missing file", PlatOpenRead((dir + "\\none").c_str(), &f), kErrFileNotFound},
        {"create in a missing folder", PlatCreateWrite((dir + "\\none\\x").c_str(), &f), kErrPathNotFound},
        {"copy a missing file", PlatCopyNewFile((dir + "\\none").c_str(), (dir + "\\x").c_str(), 0, nullptr, nullptr), kErrFileNotFound},
        {"delete a missing file", PlatDeleteFile((dir + "\\none").c_str()), kErrFileNotFound},
        {"make an existing folder", PlatCreateDirectory((dir + "\\made").c_str()), kErrAlreadyExists},
        {"make a folder over a file", PlatCreateDirectory((dir + "\\file").c_str()), kErrAlreadyExists},
        {"make a folder in a missing one", PlatCreateDirectory((dir + "\\none\\sub").c_str()), kErrPathNotFound},
        {"attributes of a missing file", PlatGetFileAttributes((dir + "\\none").c_str(), &attributes),
         kErrFileNotFound},
        {"search a missing folder", PlatFindFirst((dir + "\\none\\*").c_str(), &search, &data), kErrPathNotFound},
    };
    // The braced initialisers ran in order while the array was built, so every call has already
    // happened. f was last set by the failed create and search by the failed find.
    for (const Case& c : cases) EXPECT_EQ(c.expected, c.code) << c.name;
    EXPECT_EQ(nullptr, f) << "a failed open hands out no file";
    EXPECT_EQ(nullptr, search) << "a failed search hands out no handle";
    EXPECT_EQ(kInvalidAttributes, attributes);

    // A name without wildcards matches only that file, so the next step of the search answers
    // kErrNoMoreFiles. The handle from the successful search is then closed.
    ASSERT_EQ(0u, PlatFindFirst((dir + "\\file").c_str(), &search, &data));
    EXPECT_EQ(kErrNoMoreFiles, PlatFindNext(search, &data));
    PlatFindClose(search);
}

TEST(PlatformFolders, TooSmallBufferGivesNothingRatherThanACutPath) {
    using FolderCall = PlatError (*)(char*, size_t);
    struct Case { const char* name; FolderCall call; } cases[] = {
        {"current", PlatCurrentDirectory}, {"windows", PlatWindowsDirectory}, {"system", PlatSystemDirectory},
        {"program", PlatModulePath},
    };
    for (const Case& c : cases) {
        char full[260];
        // 260 bytes is enough for each of these folders. A result of more than 3 characters rules
        // out a bare "C:\".
        ASSERT_EQ(0u, c.call(full, sizeof(full))) << c.name;
        EXPECT_GT(strlen(full), 3u) << c.name;
        // The buffer is preset to "xyz", so an empty result shows that the call cleared it. Old
        // text or a path cut down to 3 characters would fail.
        char small[4] = "xyz";
        EXPECT_NE(0u, c.call(small, sizeof(small))) << c.name;
        EXPECT_STREQ("", small) << c.name;
    }
}

TEST(PlatformErrors, TextHasNoTrailingLineBreakAndFitsTheBuffer) {
    char text[256];
    // n is the length without the NUL, and the ASSERT makes n positive, so text[n - 1] is the last
    // character.
    size_t n = PlatErrorText(kErrFileNotFound, text, sizeof(text));
    ASSERT_GT(n, 0u);
    EXPECT_EQ(n, strlen(text));
    EXPECT_NE('\n', text[n - 1]);
    EXPECT_NE('\r', text[n - 1]);

    char small[5];
    // A 5-byte buffer leaves room for at most 4 characters. n must stay below 5 and match strlen,
    // so the text is always NUL-terminated.
    n = PlatErrorText(kErrFileNotFound, small, sizeof(small));
    EXPECT_LT(n, sizeof(small));
    EXPECT_EQ(n, strlen(small));
}
