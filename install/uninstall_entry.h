// The uninstall entry in the registry's list of installed programs.
#pragma once

void WriteUninstallEntry();
