// The ".uns" log that tells the separate uninstaller what was installed.
#pragma once

#include "state/icon_choices.h"
#include "uninstall_data/install_record.h"

// Creates the log's folder when no file went there, adding it to record when given.
// Returns the bytes written; empty when it failed (an ERROR line).
Text WriteUninstallLog(const IconChoices& choices, InstallRecord* record = nullptr);
// The record beside the log, merged with the one an earlier install under the
// same log name left there. Returns the bytes written; empty when it failed.
Text WriteInstallRecord(InstallRecord& record);
// The digests of the log and the record as written (never read back from ~o),
// into the uninstall entry (install/uninstall_data_digest.h).
void WriteDataDigest(const Text& log, const Text& record);
