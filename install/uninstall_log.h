// The ".uns" log that tells the separate uninstaller what was installed.
#pragma once

#include "state/icon_choices.h"
#include "uninstall_data/install_record.h"

// Creates the log's folder when no file went there, adding it to record when given.
void WriteUninstallLog(const IconChoices& choices, InstallRecord* record = nullptr);
// The record beside the log, merged with the one an earlier install under the
// same log name left there.
void WriteInstallRecord(InstallRecord& record);
