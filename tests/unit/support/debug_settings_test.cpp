/*
 * Tests SyncDebugSettings in both directions against the Debug section of a debug.ini file in a
 * scratch folder, and tests DebugShutdownHandler. The fixture resets the global DebugSettings and
 * SaveDebugOnExit before and after each test and opens the section first, so values do not carry
 * between tests. Loading turns debug on for "w" and "File" (only "File" adds file output), and
 * saving writes the settings back or resets the section.
 */
#include "support/debug_settings.h"

#include <gtest/gtest.h>

#include "scratch_folder.h"
#include "support/text.h"
#include "support/ini.h"

namespace {

// Default returned by Read, so that an absent key can be told apart from one stored as an empty
// string.
const char* const kMissing = "<missing>";

class DebugSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        DebugSettings = DebugSettingsRecord();
        SaveDebugOnExit = false;
        // Left on so that writes reach the file.
        IniWriteEnabled = true;
        IniOpenSection(Text(ScratchFolder().c_str()) + "\\debug.ini", "Debug", 0);
    }
    void TearDown() override {
        DebugSettings = DebugSettingsRecord();
        SaveDebugOnExit = false;
    }
    static Text Read(const char* key) { return IniReadString("Debug", key, kMissing); }
    // The section is erased first, so keys from an earlier case or test cannot affect the load.
    static void Store(const char* on) {
        IniEraseSection();
        IniWriteString("Debug", "On", on);
    }
};

}  // namespace

TEST_F(DebugSettingsTest, LoadGoesByTheFoldedFirstLetterOfOn) {
    struct Case { const char* on; bool debugOn, windowOutput, fileOutput; } cases[] = {
        {"w", true, true, false}, {"File", true, true, true}, {"0", false, true, false},
        {"Off", false, true, false}, {"", false, true, false},
    };
    for (const Case& c : cases) {
        // Reset per case, so the flags from the previous case cannot decide this one.
        DebugSettings = DebugSettingsRecord();
        Store(c.on);
        SyncDebugSettings(kIniRead);
        EXPECT_EQ(c.debugOn, DebugSettings.DebugOn) << c.on;
        EXPECT_EQ(c.windowOutput, DebugSettings.WindowOutput) << c.on;
        EXPECT_EQ(c.fileOutput, DebugSettings.FileOutput) << c.on;
    }
}

TEST_F(DebugSettingsTest, LoadReadsIsDevAndLogPath) {
    Store("W");
    IniWriteString("Debug", "isDev", "1");
    IniWriteString("Debug", "LogPath", "C:\\log.txt");
    SyncDebugSettings(kIniRead);
    EXPECT_TRUE(DebugSettings.IsDev);
    EXPECT_EQ("C:\\log.txt", DebugSettings.LogFilePath);
}

TEST_F(DebugSettingsTest, FileSettingsAreSavedBackAsWin) {
    Store("File");
    IniWriteString("Debug", "LogPath", "C:\\log.txt");
    SyncDebugSettings(kIniRead);
    SyncDebugSettings(kIniWrite);
    EXPECT_EQ("Win", Read("On"));
    EXPECT_EQ("C:\\log.txt", Read("LogPath"));
    // No isDev line is written while IsDev is false.
    EXPECT_EQ(kMissing, Read("isDev"));
}

TEST_F(DebugSettingsTest, SaveWithoutViewerOrLogPathResetsTheSection) {
    IniWriteString("Debug", "Stale", "x");
    DebugSettings.DebugOn = true;
    DebugSettings.IsDev = true;
    SyncDebugSettings(kIniWrite);
    EXPECT_EQ(kMissing, Read("Stale"));
    // DebugOn was set, yet On is saved as "0" when there is no viewer and no log path, and the
    // stale key shows the whole section was rewritten.
    EXPECT_EQ("0", Read("On"));
    EXPECT_EQ("1", Read("isDev"));
}

TEST_F(DebugSettingsTest, ShutdownHandlerSavesOnlyWhenAsked) {
    DebugShutdownHandler();
    // While SaveDebugOnExit is false, the handler writes nothing at all.
    EXPECT_EQ(kMissing, Read("On")) << "dormant by default";
    SaveDebugOnExit = true;
    DebugShutdownHandler();
    EXPECT_EQ("0", Read("On"));
}
