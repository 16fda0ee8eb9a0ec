/*
 * Tests the setup run log. The text builders turn a header, a progress-page line or a message box
 * into CR LF file lines, and the file log is opened by StartRunLog and extended by LogPageLine.
 * Each file test ends by calling StartRunLog with an empty path and header, which resets the
 * shared log state (RunLogFailed reads false again) before the next test. The last test shows that
 * DivertedBox and ShowErrorBox write into the same log only while SilentRun is set.
 */
#include "support/run_log.h"

#include <gtest/gtest.h>

#include <string>

#include "scratch_folder.h"
#include "support/error_box.h"
#include "support/silent_run.h"

namespace {

// Reads the log back whole, so the tests can compare it byte for byte, CR LF included.
std::string ReadAll(const Text& path) { return ReadFileText(path.c_str()); }

TEST(RunLogText, HeaderNamesDateTimeInstallerAndArguments) {
    // Every header line ends in CR LF, and the date and time are zero-padded: month 3, day 7, hour
    // 9 and minute 5 give "2026-03-07 09:05:00".
    EXPECT_EQ(RunLogHeader(PlatDateTime{2026, 3, 7, 9, 5, 0}, "C:\\Pkg\\Setup.exe", "/S /LOG=a.log"),
              "Setup started 2026-03-07 09:05:00\r\nInstaller: C:\\Pkg\\Setup.exe\r\nArguments: /S /LOG=a.log\r\n");
    // Empty arguments still get their own line, with nothing after "Arguments: ".
    EXPECT_EQ(RunLogHeader(PlatDateTime{2026, 12, 31, 23, 59, 58}, "Setup.exe", ""),
              "Setup started 2026-12-31 23:59:58\r\nInstaller: Setup.exe\r\nArguments: \r\n");
}

TEST(RunLogText, PageLinesBecomeFileLines) {
    const struct {
        const char* page;
        const char* file;
    } cases[] = {
        {"\rCopy Program Files", "Copy Program Files\r\n"},
        {"\rERROR: Cannot copy a.dll: Access denied", "ERROR: Cannot copy a.dll: Access denied\r\n"},
        {"\r ", " \r\n"},
        {"\r", "\r\n"},
        {"\rtwo\rparts", "two\r\nparts\r\n"},
        {"\rkept\r\nas is", "kept\r\nas is\r\n"},
        {"no return first", "no return first\r\n"},
    };
    // A leading CR is dropped and each later lone CR starts a new file line. An existing CR LF
    // stays as it is, and a line with no leading CR is written whole. Every result ends in exactly
    // one CR LF, so "\r" alone becomes an empty line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(RunLogLine(c.page), c.file);
    }
    // A box line joins caption and text with ": ", and an empty caption leaves only the text.
    EXPECT_EQ(BoxLogLine("Setup Error", "Missing Setup ISU file"), "Setup Error: Missing Setup ISU file\r\n");
    EXPECT_EQ(BoxLogLine("", "RegisterClass-MorvelSetup Failed..."), "RegisterClass-MorvelSetup Failed...\r\n");
}

TEST(RunLog, AppendsEveryRunToTheSameFile) {
    Text path = Text(ScratchFolder().c_str()) + "\\setup.log";
    // The earlier content survives, so StartRunLog appends rather than truncates, and two starts
    // on one path keep both headers in order.
    WriteFileText(path.c_str(), "earlier\r\n");
    ASSERT_TRUE(StartRunLog(path, "head 1\r\n"));
    LogPageLine("\rCopy Program Files");
    ASSERT_TRUE(StartRunLog(path, "head 2\r\n"));
    LogPageLine("\rSetup completed with errors.");
    EXPECT_FALSE(RunLogFailed());
    EXPECT_EQ(ReadAll(path), "earlier\r\nhead 1\r\nCopy Program Files\r\nhead 2\r\nSetup completed with errors.\r\n");
    // Resets the shared log so no later test writes into this scratch file.
    StartRunLog(Text(), Text());
}

TEST(RunLog, AFileThatCannotBeWrittenIsReported) {
    // The middle folder does not exist, so the file cannot be opened; StartRunLog returns false
    // and RunLogFailed stays true until the reset below.
    Text path = Text(ScratchFolder().c_str()) + "\\no such folder\\setup.log";
    EXPECT_FALSE(StartRunLog(path, "head\r\n"));
    EXPECT_TRUE(RunLogFailed());
    StartRunLog(Text(), Text());
    EXPECT_FALSE(RunLogFailed());
}

TEST(DivertedBox, OnlyASilentRunTakesTheBoxIntoTheLog) {
    Text path = Text(ScratchFolder().c_str()) + "\\setup.log";
    ASSERT_TRUE(StartRunLog(path, ""));
    SilentRun = false;
    // With SilentRun off, DivertedBox returns false and leaves the log alone; with it on, it
    // returns true and writes "caption: text".
    EXPECT_FALSE(DivertedBox("ERROR", "SetPriorityClass"));
    SilentRun = true;
    EXPECT_TRUE(DivertedBox("ERROR", "SetThreadPriority"));
    // The one way every error box goes takes the same road.
    ShowErrorBox(kFailedCallBox, "SetPriorityClass");
    // SilentRun is a global, so it is restored before the log is read and reset.
    SilentRun = false;
    EXPECT_EQ(ReadAll(path), "ERROR: SetThreadPriority\r\nERROR: SetPriorityClass\r\n");
    StartRunLog(Text(), Text());
}

}  // namespace
