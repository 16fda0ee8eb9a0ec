/*
 * Checks three path rules. The installation's start folder is taken from /D= first, then from the
 * folder an earlier installation recorded, and only then from the script's default. A path with
 * neither drive nor share takes the drive of the Windows folder. CompleteDrives applies that
 * completion to the uninstaller folder ~o and to the destination of every [Files] line.
 */
#include <gtest/gtest.h>

#include "script/destination_rules.h"

namespace {

TEST(StartDestination, CommandLineThenPreviousInstallationThenScript) {
    struct Case {
        const char* name;
        const char* commandLine;
        const char* installLocation;
        const char* expected;
    } cases[] = {
        {"fresh install", "", "", "C:\\Program Files\\Vst\\Base"},
        {"upgrade: the entry's folder", "", "D:\\Plug-ins\\Base", "D:\\Plug-ins\\Base"},
        {"/D= wins", "F:\\Chosen", "D:\\Plug-ins\\Base", "F:\\Chosen"},
        {"/D= on a fresh install", "F:\\Chosen", "", "F:\\Chosen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The third argument is the script's default, used only when both other sources are empty.
        EXPECT_EQ(StartDestination(c.commandLine, c.installLocation, "C:\\Program Files\\Vst\\Base").view(),
                  c.expected);
    }
}

TEST(WithDrive, CompletesOnlyAPathWithoutDriveOrShare) {
    struct Case {
        const char* path;
        const char* windows;
        const char* expected;
    } cases[] = {
        {"\\Apps\\X", "C:\\WINDOWS\\", "C:\\Apps\\X"},
        {"\\Base", "D:\\Win\\", "D:\\Base"},
        {"Apps\\X", "C:\\WINDOWS\\", "C:\\Apps\\X"},  // relative to nothing the run can vouch for
        {"\\", "C:\\WINDOWS\\", "C:\\"},
        {"C:\\Apps", "D:\\WINDOWS\\", "C:\\Apps"},
        {"E:", "C:\\WINDOWS\\", "E:"},
        {"\\\\server\\share\\X", "C:\\WINDOWS\\", "\\\\server\\share\\X"},
        {"", "C:\\WINDOWS\\", ""},                    // still "no destination"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The drive comes from the Windows folder. For example, "\Base" with "D:\Win\" gives
        // "D:\Base", and a relative "Apps\X" gets "C:\" in front. Paths that already have a drive,
        // UNC shares and the empty text come back unchanged.
        EXPECT_EQ(WithDrive(c.path, c.windows).view(), c.expected);
    }
}

TEST(CompleteDrives, TheUninstallerFolderAndEveryFilesLine) {
    static SetupScriptRecord script;
    SetupVariablesRecord v;
    v.w = "C:\\WINDOWS\\";
    v.o = "\\Base\\Uninst";
    script.FileCount = 3;
    script.FileTable[0].DestFolder = "\\Base";
    script.FileTable[1].DestFolder = "C:\\Program Files\\Common Files\\VST3";
    script.FileTable[2].DestFolder = "\\\\srv\\share";
    // Only the first FileCount rows are completed. Row 0 gains "C:" and rows 1 and 2 already have
    // a drive or share.
    CompleteDrives(script, v);
    EXPECT_EQ(v.o, "C:\\Base\\Uninst");
    EXPECT_EQ(script.FileTable[0].DestFolder, "C:\\Base");
    EXPECT_EQ(script.FileTable[1].DestFolder, "C:\\Program Files\\Common Files\\VST3");
    EXPECT_EQ(script.FileTable[2].DestFolder, "\\\\srv\\share");
}

}  // namespace
