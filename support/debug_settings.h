// The "Debug" settings group. Dormant in the installer: start-up registers the
// shutdown handler, and it saves only when SaveDebugOnExit is set.
#pragma once

#include "platform/platform.h"
#include "support/text.h"

struct DebugSettingsRecord {
    bool IsDev = false;
    bool DebugOn = false;
    bool WindowOutput = true;
    bool FileOutput = false;
    Text LogFilePath;
};

extern DebugSettingsRecord DebugSettings;
extern bool SaveDebugOnExit;

// Loads (mode 1) or saves (any other mode) the section "Debug" of IniFileName.
void SyncDebugSettings(int32_t mode);
void DebugShutdownHandler();
void RegisterDebugShutdownHandler();
