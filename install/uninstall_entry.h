// The uninstall entry in the registry's list of installed programs.
#pragma once

#include <cstdint>

// bytesWritten: what the copy step put in place, for "EstimatedSize".
void WriteUninstallEntry(uint64_t bytesWritten);
