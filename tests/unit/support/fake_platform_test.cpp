// Behaviour that needs the native stand-in's hooks: failing INI and registry
// writes, a missing special folder, a debug viewer window.
#include <gtest/gtest.h>

#include "platform/posix/fake_hooks.h"
#include "support/debug_settings.h"
#include "support/ini.h"
#include "support/registry.h"

// PlatFakeProfileClear, PlatFakeMessageBoxClear and resetting IniErrorShown make the box count
// start at zero. The section is opened before writes are set to fail, and the two failing writes
// must still raise only one box.
TEST(IniWriteError, BoxIsShownOncePerRun) {
    PlatFakeProfileClear();
    PlatFakeMessageBoxClear();
    IniErrorShown = false;
    IniOpenSection("C:\\locked.ini", "Main", kIniWrite);
    PlatFakeFailProfileWrites(true);
    IniWriteString("Main", "A", "1");
    IniWriteString("Main", "B", "2");
    PlatFakeFailProfileWrites(false);
    EXPECT_EQ(1u, PlatFakeMessageBoxCount());
    EXPECT_STREQ("IniFile WriteError|In File: C:\\locked.ini", PlatFakeLastMessageBox());
    EXPECT_EQ(0x11u, PlatFakeLastMessageBoxFlags()) << "OK, Cancel and the error icon";
    EXPECT_TRUE(PlatFakeLastMessageBoxOwned()) << "owned by the topmost window";
    EXPECT_TRUE(IniErrorShown);
}

// Mode 0 lets an unrelated key be written first. SyncDebugSettings in write mode, with a "Lumview"
// window class present, must store "File" for On and leave Other alone. DebugSettings is reset at
// the end so later tests see its defaults.
TEST(DebugSettingsSave, ViewerWindowKeepsTheSettings) {
    PlatFakeProfileClear();
    IniWriteEnabled = true;
    IniOpenSection("C:\\debug.ini", "Debug", 0);
    IniWriteString("Debug", "Other", "kept");
    DebugSettings = DebugSettingsRecord();
    DebugSettings.DebugOn = true;
    DebugSettings.WindowOutput = false;
    PlatFakeWindowClass("Lumview");
    SyncDebugSettings(kIniWrite);
    PlatFakeWindowClass(nullptr);
    EXPECT_EQ("File", IniReadString("Debug", "On", ""));
    EXPECT_EQ("kept", IniReadString("Debug", "Other", ""));
    DebugSettings = DebugSettingsRecord();
}

// The failure code 5 must come back from RegWriteString unchanged, with nothing stored. After
// failures are switched off with 0, the same write returns 0.
TEST(RegWriteString, PassesOnTheSystemsCode) {
    PlatFakeRegistryClear();
    PlatFakeFailRegistryWrites(5);
    EXPECT_EQ(5u, RegWriteString(RegRoot::LocalMachine, "SOFTWARE\\Locked", "Name", "x"));
    EXPECT_EQ(Text(), RegReadString(RegRoot::LocalMachine, "SOFTWARE\\Locked", "Name"));
    PlatFakeFailRegistryWrites(0);
    EXPECT_EQ(0u, RegWriteString(RegRoot::LocalMachine, "SOFTWARE\\Locked", "Name", "x"));
    PlatFakeRegistryClear();
}

// code starts at 1, so success must overwrite it with 0. Once the folder is unset, the path is
// empty and code holds the value the shell reports.
TEST(SpecialFolderPath, AMissingFolderIsEmptyWithTheShellsReason) {
    PlatFakeSpecialFolder(kCsidlStartup, "C:\\Startup");
    uint32_t code = 1;
    EXPECT_EQ("C:\\Startup", SpecialFolderPath(kCsidlStartup, &code));
    EXPECT_EQ(0u, code);
    PlatFakeSpecialFolder(kCsidlStartup, nullptr);
    EXPECT_EQ(Text(), SpecialFolderPath(kCsidlStartup, &code));
    EXPECT_EQ(0x80004005u, code);
}
