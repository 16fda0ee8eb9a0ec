// Behaviour that needs the native stand-in's hooks: a failing INI write and a
// debug viewer window, neither of which a test can arrange under Wine unattended.
#include <gtest/gtest.h>

#include "platform/posix/fake_hooks.h"
#include "support/debug_settings.h"
#include "support/ini.h"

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
