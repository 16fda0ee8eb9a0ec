/*
 * Reads and writes the Debug section of the INI file: SyncDebugSettings opens the section and then
 * loads or saves it, and the shutdown handler saves only when SaveDebugOnExit is set.
 */
#include "support/debug_settings.h"

#include "support/ini.h"
#include "support/shutdown.h"

DebugSettingsRecord DebugSettings;
bool SaveDebugOnExit = false;

static void LoadDebugSettings() {
    DebugSettings.IsDev = IniSyncBool("isDev", false);
    Text on = IniSyncString("On", Text());
    if (on.empty()) return;
    // Only the first letter counts, and a load never clears the other output flag.
    switch (on[0]) {
        case '0': DebugSettings.DebugOn = false; break;
        case 'F': case 'f': DebugSettings.DebugOn = true; DebugSettings.FileOutput = true; break;
        case 'W': case 'w': DebugSettings.DebugOn = true; DebugSettings.WindowOutput = true; break;
        default: break;
    }
    DebugSettings.LogFilePath = IniSyncString("LogPath", DebugSettings.LogFilePath);
}

static void SaveDebugSettings() {
    // With no window of class Lumview and no log path, the section is erased and rewritten with
    // only On=0 and, for a developer, isDev.
    if (!PlatWindowClassExists("Lumview") && DebugSettings.LogFilePath.empty()) {
        IniEraseSection();
        IniSyncString("On", "0");
        if (DebugSettings.IsDev) IniSyncBool("isDev", true);
        return;
    }
    // WindowOutput wins over FileOutput, so loading "F" and then saving writes Win while
    // WindowOutput keeps its default of true.
    const char* on = !DebugSettings.DebugOn ? "0" : DebugSettings.WindowOutput ? "Win" : "File";
    IniSyncString("On", on);
    if (DebugSettings.IsDev) IniSyncBool("isDev", true);
    if (!DebugSettings.LogFilePath.empty()) IniSyncString("LogPath", DebugSettings.LogFilePath);
}

void SyncDebugSettings(int32_t mode) {
    IniOpenSection(Text(), "Debug", mode);
    if (mode == kIniRead) LoadDebugSettings();
    else SaveDebugSettings();
}

void DebugShutdownHandler() {
    if (!SaveDebugOnExit) return;
    SyncDebugSettings(kIniWrite);
}

void RegisterDebugShutdownHandler() { RegisterShutdownHandler(DebugShutdownHandler); }
