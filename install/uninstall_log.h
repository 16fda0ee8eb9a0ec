// The ".uns" log that tells the separate uninstaller what was installed.
#pragma once

void WriteUninstallLog();
