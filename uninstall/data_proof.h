// The check of the uninstall data before the first deletion: the log's and
// the record's bytes against the digests in the log's uninstall entry
// (uninstall/data_proof_rules.h).
#pragma once

#include "support/text.h"
#include "uninstall_data/log_reader.h"

// Ok when the log and its record are the ones the install wrote, or the
// entry predates the digests; else Damaged, with why naming the changed file.
LogStatus ProveUninstallData(const Text& logPath, const UninstallLogRecord& log, Text* why);
