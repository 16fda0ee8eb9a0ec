// The uninstall entry in the registry's list of installed programs.
#pragma once

#include <cstdint>

#include "uninstall_data/install_record.h"

// bytesWritten: what the copy step put in place, for "EstimatedSize"; adds the
// entry to record, when given, if this run created its key.
void WriteUninstallEntry(uint64_t bytesWritten, InstallRecord* record = nullptr);
