/*
 * Tests the path from a package image to a script file. ExtractAppendedScript scans the image
 * block by block for the first valid marker and copies everything after it to an output file.
 * FeedMarkerSearch is checked against a byte-by-byte reference on random data. ChooseScriptFile
 * prefers Setup.isu over Install.isu, and LocateScript is run on a disk too small for the
 * extracted script. Each test works inside a fresh ScratchDir using relative names, and tests that
 * capture error boxes through ErrorBoxHook set it back to nullptr at their end.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "script/locate.h"
#include "script/marker_search.h"
#include "support/error_box.h"
#include "tests/unit/script/reference_marker_search.h"
#include "scratch_folder.h"
#include "tests/unit/script/script_fixture.h"

#ifndef _WIN32
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#endif

namespace {

// Taken from the code under test, so these cases follow its constant; the byte-for-byte test below
// guards the value itself.
const std::string kMarker = ScriptMarker();

// found and script are the expected outcome for image; script is compared with the returned bytes
// and, when found, with the output file.
struct ExtractCase {
    const char* name;
    std::string image;
    bool found;
    std::string script;  // what Install.isu holds when found
};

TEST(ExtractAppendedScript, FindsTheFirstMarkerAndCopiesEverythingAfterIt) {
    // One block of kScriptChunkSize bytes. In the boundary case, block.substr(0, kScriptChunkSize
    // - 5) leaves the first 5 marker bytes in block one and the other 12 in block two. A marker
    // right after '=' does not count, so the search goes on past it.
    const std::string block(kScriptChunkSize, 'x');
    const ExtractCase cases[] = {
        {"followed directly by a header", "MZ\x90" + kMarker + "[AppName]\r\n~n=A", true, "[AppName]\r\n~n=A"},
        {"marker as the last 17 bytes", "image" + kMarker, true, ""},
        {"two markers", "a" + kMarker + "one" + kMarker + "two", true, "one" + kMarker + "two"},
        {"split across the block boundary", block.substr(0, kScriptChunkSize - 5) + kMarker + "[P]", true, "[P]"},
        {"starting in the second block", block + kMarker + "s", true, "s"},
        {"preceded by =", "a=" + kMarker + "hidden", false, ""},
        {"preceded by = and found later", "a=" + kMarker + "x" + kMarker + "[A]", true, "[A]"},
        {"no marker", "plain image", false, ""},
        {"empty file", "", false, ""},
        // A full block with nothing after it: the next read gives 0 and ends.
        {"exactly one full block", block, false, ""},
    };
    for (const ExtractCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case, so an out.isu left by an earlier case cannot satisfy
        // FileExists.
        ScratchDir dir;
        WriteFileText("image.bin", c.image);
        ExtractedScript extracted = ExtractAppendedScript("image.bin", "out.isu");
        EXPECT_EQ(extracted.found, c.found);
        // ASSERT because when the file's presence is wrong, the content checks that follow mean
        // nothing.
        ASSERT_EQ(FileExists("out.isu"), c.found);
        EXPECT_EQ(extracted.bytes, c.script);
        EXPECT_EQ(extracted.writeError, 0u);
        if (c.found) EXPECT_EQ(ReadFileText("out.isu"), c.script);
    }
}

// Written out byte for byte rather than built from the code's constant, so
// that a changed marker cannot pass unnoticed: packages already shipped carry
// exactly these 17 bytes. In two pieces, because this test program must not
// carry the whole marker: the search in its own image would stop there.
TEST(ExtractAppendedScript, FindsTheMarkerAsPackagesCarryIt) {
    const std::string literal = std::string("==--Setup") + ".isu==--";
    ASSERT_EQ(literal.size(), 17u);
    EXPECT_EQ(kMarker, literal);
    ScratchDir dir;
    WriteFileText("image.bin", "MZ\x90" + literal + "[AppName]\r\n");
    ASSERT_TRUE(ExtractAppendedScript("image.bin", "out.isu").found);
    EXPECT_EQ(ReadFileText("out.isu"), "[AppName]\r\n");
}

// The older text is longer than the new script, so reading back exactly "new" shows the file is
// truncated rather than overwritten in place.
TEST(ExtractAppendedScript, EmptiesAnOlderExtractedScript) {
    ScratchDir dir;
    WriteFileText("out.isu", "an older and much longer script");
    WriteFileText("image.bin", "img" + kMarker + "new");
    ASSERT_TRUE(ExtractAppendedScript("image.bin", "out.isu").found);
    EXPECT_EQ(ReadFileText("out.isu"), "new");
}

TEST(ExtractAppendedScript, MissingImageWritesNothing) {
    ScratchDir dir;
    EXPECT_FALSE(ExtractAppendedScript("image.bin", "out.isu").found);
    EXPECT_FALSE(FileExists("out.isu"));
}

// The script is longer than one block, so bytes must keep being gathered after creating the output
// fails; writeError is nonzero, yet bytes holds all of it.
TEST(ExtractAppendedScript, AnOutputThatCannotBeCreatedStillGivesTheWholeScript) {
    ScratchDir dir;
    const std::string script = "[AppName]\r\n~n=A\r\n" + std::string(kScriptChunkSize, ';');
    WriteFileText("image.bin", "img" + kMarker + script);
    ExtractedScript extracted = ExtractAppendedScript("image.bin", "no-such-folder/out.isu");
    EXPECT_TRUE(extracted.found);
    EXPECT_EQ(extracted.bytes, script);
    EXPECT_NE(extracted.writeError, 0u);
}

TEST(FeedMarkerSearch, MatchesTheByteLoopOnMarkerRichData) {
    // Random bytes drawn mostly from the marker's own alphabet, so partial
    // matches, breaks and block boundaries all occur often.
    std::mt19937 random(12345);
    // Built with an explicit length of 2 so the NUL byte stays in the alphabet.
    const std::string alphabet = "=-Setup.isu" + std::string("\x00\xff", 2);
    for (int round = 0; round < 300; ++round) {
        std::string file;
        // One round in four, the length is kScriptChunkSize - 32 up to kScriptChunkSize + 31, so
        // the file ends near a block boundary; otherwise it is under 200 bytes.
        size_t length = random() % 4 == 0 ? kScriptChunkSize + random() % 64 - 32 : random() % 200;
        for (size_t i = 0; i < length; ++i) file += alphabet[random() % alphabet.size()];
        // One round in three inserts a whole marker at any position up to the end, so real finds
        // occur alongside chance partial matches.
        if (random() % 3 == 0) file.insert(random() % (file.size() + 1), kMarker);

        MarkerSearch search;
        bool found = false;
        // Feeds block-sized pieces while carrying the MarkerSearch state between them, and a short
        // piece ends the file. A file of exactly one block therefore also gets an empty piece (n =
        // 0), just as the extractor's next read gives 0.
        for (size_t start = 0;; start += kScriptChunkSize) {
            size_t n = std::min(kScriptChunkSize, file.size() - start);
            if (FeedMarkerSearch(search, reinterpret_cast<const unsigned char*>(file.data()) + start, n)) {
                found = true;
                break;
            }
            if (n != kScriptChunkSize) break;
        }
        // A negative result means no marker; otherwise search.position must equal the reference's
        // position.
        long long expected = ReferenceMarkerSearch(file);
        ASSERT_EQ(found, expected >= 0) << "round " << round;
        if (found) ASSERT_EQ(search.position, expected) << "round " << round;
    }
}

// setupIsDirectory creates a folder named Setup.isu; chosen is the expected result, empty when no
// usable script exists.
struct ChoiceCase {
    const char* name;
    bool setupFile, setupIsDirectory, installFile;
    const char* chosen;
};

TEST(ChooseScriptFile, PrefersSetupThenInstallElseReportsTheMissingScript) {
    // static so that the lambda can reach it without capturing. The hook records caption, text,
    // flags and owner so the missing-script box can be compared as one string.
    static std::string reported;
    ErrorBoxHook = [](const ErrorBoxKind& kind, const Text& text) {
        reported = std::string(kind.caption) + "|" + std::string(text.view()) + "|" + std::to_string(kind.flags) +
                   (kind.ownedByTopWindow ? "|owned" : "|no owner");
    };
    const ChoiceCase cases[] = {
        {"both files", true, false, true, "Setup.isu"},
        {"only Setup.isu", true, false, false, "Setup.isu"},
        {"leftover Install.isu", false, false, true, "Install.isu"},
        {"Setup.isu is a directory", false, true, true, "Install.isu"},
        {"nothing", false, false, false, ""},
        {"only a directory", false, true, false, ""},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        reported.clear();
        if (c.setupFile) WriteFileText("Setup.isu", "[A]");
        if (c.setupIsDirectory) MakeFolder("Setup.isu");
        if (c.installFile) WriteFileText("Install.isu", "[A]");
        // A folder named Setup.isu is passed over; without Install.isu the missing-script box is
        // shown and an empty name returned.
        EXPECT_EQ(ChooseScriptFile(), c.chosen);
        if (*c.chosen)
            EXPECT_EQ(reported, "");
        else
            EXPECT_EQ(reported, "Setup Error|Missing Setup ISU file|0|no owner");
    }
    ErrorBoxHook = nullptr;
}

TEST(DeleteExtractedScript, RemovesOnlyInstallIsu) {
    ScratchDir dir;
    WriteFileText("Install.isu", "x");
    WriteFileText("Setup.isu", "x");
    DeleteExtractedScript();
    EXPECT_FALSE(FileExists("Install.isu"));
    EXPECT_TRUE(FileExists("Setup.isu"));
    DeleteExtractedScript();  // nothing left to delete: no effect, no failure
}

TEST(LocateScript, AProgramWithoutAnAppendedScriptWritesNothing) {
    // The test program holds the marker only reversed, as the installer does.
    ScratchDir dir;
    LocateScript();
    EXPECT_FALSE(FileExists("Install.isu"));
}

#ifndef _WIN32
// The package folder on a disk that fills up while "Install.isu" is written.
class SmallDisk {
public:
    // Mounts an 8 KiB tmpfs on the folder "small" and makes it the working folder. Mounting needs
    // privileges, so a failure is kept in why_ for the test to report when it skips.
    SmallDisk() {
        MakeFolder("small");
        mounted_ = mount("tmpfs", "small", "tmpfs", 0, "size=8k") == 0;
        if (!mounted_) why_ = strerror(errno);
        if (mounted_ && chdir("small") != 0) perror("chdir");
    }
    // Leaves the folder before unmounting, since a file system that is the working folder is busy
    // and umount would fail; rmdir then removes the mount point.
    ~SmallDisk() {
        if (mounted_) {
            if (chdir("..") != 0) perror("chdir");
            umount("small");
        }
        rmdir("small");
    }
    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }

private:
    bool mounted_;
    std::string why_;
};

class LocateOnFullDisk : public ScriptTest {};

TEST_F(LocateOnFullDisk, TheWholeScriptIsReadAndTheShortWriteReported) {
    static std::string reported;
    reported.clear();
    ErrorBoxHook = [](const ErrorBoxKind&, const Text& text) { reported += std::string(text.view()); };
    ScratchDir dir;
    // The [Files] section lies beyond what the disk takes.
    const std::string script = "[AppName]\r\n~n=Full\r\n;" + std::string(30000, '=') + "\r\n[Files]\r\n*.*=~a\r\n";
    // The 30000-byte comment line alone exceeds the 8 KiB disk, so the written Install.isu stops
    // before [Files].
    WriteFileText("image.bin", "img" + kMarker + script);
    {
        SmallDisk disk;
        if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system needs root: " << disk.why();
        // The image lies outside the small disk, because the working folder is now "small".
        LocateScriptIn("../image.bin");
        ASSERT_TRUE(FileExists("Install.isu"));
        EXPECT_LT(ReadFileText("Install.isu").size(), script.size());
        // Runs while Install.isu on disk is still truncated. The checks below find the [Files]
        // entry counted, so the values come from the whole script that was read, not from the
        // short file.
        InterpretScript(ScriptPass::StartupPass);
    }
    EXPECT_EQ(SetupVariables.n, "Full");
    EXPECT_EQ(SetupScript.FileCount, 1);
    EXPECT_NE(reported.find("Could not write Install.isu completely"), std::string::npos) << reported;
    ErrorBoxHook = nullptr;
    LocateScriptIn(nullptr);
}
#endif

}  // namespace
