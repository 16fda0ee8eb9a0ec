// The ".uns" log that tells the separate uninstaller what was installed.
#pragma once

#include "state/icon_choices.h"

void WriteUninstallLog(const IconChoices& choices);
