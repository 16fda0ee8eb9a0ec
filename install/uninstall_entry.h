// The uninstall entry in the registry's list of installed programs.
#pragma once

#include "install/uninstall_log_format.h"

// Adds the entry to record, when given, if this run created its key.
void WriteUninstallEntry(InstallRecord* record = nullptr);
