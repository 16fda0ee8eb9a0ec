/*
 * Tests the INI helpers on a real file in a scratch folder. IniOpenSection sets the file, the
 * current section and the mode that later Sync and Erase calls act on; IniWriteEnabled gates what
 * the Sync calls write. SetUp opens Main in mode 0 and turns writing on. TearDown turns writing
 * back on because some tests switch it off and it is shared state. Reads go through Read, whose
 * kMissing default tells an absent key apart from an empty value.
 */
#include "support/ini.h"

#include <gtest/gtest.h>

#include "scratch_folder.h"
#include "support/text.h"

namespace {

// No value written in these tests equals this text, so reading it back means the key is absent.
const char* const kMissing = "<missing>";

class IniTest : public ::testing::Test {
protected:
    void SetUp() override {
        IniOpenSection(Text(ScratchFolder().c_str()) + "\\settings.ini", "Main", 0);
        IniWriteEnabled = true;
    }
    void TearDown() override { IniWriteEnabled = true; }
    Text Read(const char* section, const char* key) { return IniReadString(section, key, kMissing); }
};

}  // namespace

TEST_F(IniTest, WriteAddsAndEmptyValueDeletesTheKey) {
    IniWriteString("Main", "Path", "C:\\App");
    IniWriteString("Main", "Other", "x");
    EXPECT_EQ("C:\\App", Read("Main", "Path"));
    // Writing an empty value removes the key rather than storing "", and the other keys stay.
    IniWriteString("Main", "Path", "");
    EXPECT_EQ(kMissing, Read("Main", "Path"));
    EXPECT_EQ("x", Read("Main", "Other"));
}

TEST_F(IniTest, EraseRemovesOnlyTheCurrentSection) {
    IniWriteString("Main", "A", "1");
    IniWriteString("Keep", "B", "2");
    IniEraseSection();
    EXPECT_EQ(kMissing, Read("Main", "A"));
    EXPECT_EQ("2", Read("Keep", "B"));
}

// Nonzero numbers read as true, and "0" and "$0" read as false. Text that is not a number gives
// the default. A null row writes "", which deletes the key, so the default applies again.
TEST_F(IniTest, ReadBool) {
    struct Case { const char* stored; bool def; bool want; } cases[] = {
        {"1", false, true}, {"2", false, true}, {"0", true, false}, {"$0", true, false},
        {"yes", false, false}, {"yes", true, true}, {nullptr, true, true}, {nullptr, false, false},
    };
    for (const Case& c : cases) {
        IniWriteString("Main", "Flag", c.stored ? c.stored : "");
        EXPECT_EQ(c.want, IniReadBool("Main", "Flag", c.def)) << (c.stored ? c.stored : "(missing)") << " default "
                                                              << c.def;
    }
}

TEST_F(IniTest, SyncReadsInModeOneAndWritesInModeTwo) {
    IniWriteString("Main", "Name", "stored");
    IniWriteString("Main", "On", "1");
    // An empty file name keeps the file opened in SetUp; only the mode changes.
    IniOpenSection(Text(), "Main", kIniRead);
    EXPECT_EQ("stored", IniSyncString("Name", "given"));
    EXPECT_TRUE(IniSyncBool("On", false));
    EXPECT_EQ("stored", Read("Main", "Name")) << "a read leaves the file alone";

    // In write mode the Sync calls return the given values and store them, with false stored as
    // "0".
    IniOpenSection(Text(), "Main", kIniWrite);
    EXPECT_EQ("given", IniSyncString("Name", "given"));
    EXPECT_FALSE(IniSyncBool("On", false));
    EXPECT_EQ("given", Read("Main", "Name"));
    EXPECT_EQ("0", Read("Main", "On"));
}

TEST_F(IniTest, SyncWritesNothingWhenWritingIsOff) {
    IniWriteString("Main", "Name", "stored");
    IniWriteEnabled = false;
    IniOpenSection(Text(), "Main", kIniWrite);
    EXPECT_EQ("given", IniSyncString("Name", "given"));
    EXPECT_TRUE(IniSyncBool("On", true));
    EXPECT_EQ("stored", Read("Main", "Name"));
    EXPECT_EQ(kMissing, Read("Main", "On"));
}

// kIniEraseThenWrite erases the section inside IniOpenSection itself, before any Sync call, and
// afterwards IniMode reads as kIniWrite.
TEST_F(IniTest, ModeFourErasesAtOnceEvenWhenWritingIsOff) {
    IniWriteString("Main", "Name", "stored");
    IniWriteEnabled = false;
    IniOpenSection(Text(), "Main", kIniEraseThenWrite);
    EXPECT_EQ(kMissing, Read("Main", "Name"));
    EXPECT_EQ(kIniWrite, IniMode);
}
