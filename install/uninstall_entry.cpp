#include "install/uninstall_entry.h"

#include "install/run_failures.h"
#include "install/uninstall_rules.h"
#include "script/setup_variables.h"
#include "state/ids_and_texts.h"
#include "support/registry.h"

static void WriteValue(const Text& key, const char* value, const Text& data) {
    // The registry calls return their code instead of setting the last error,
    // and RegWriteString passes on only success, so no reason can be named.
    if (!RegWriteString(RegRoot::LocalMachine, key, value, data))
        ReportRunFailure("Cannot write the registry value HKEY_LOCAL_MACHINE\\" + key + "\\" + value, 0);
}

void WriteUninstallEntry() {
    const SetupVariablesRecord& v = SetupVariables;
    Text name = UninstallEntryName(v.n, v.u);
    Text key = kUninstallKeyPrefix + name;
    WriteValue(key, "DisplayName", name);
    WriteValue(key, "UninstallString", UninstallCommand(v.o, v.n, v.u));
    WriteValue(key, "LastInstallPath", LastInstallPath(v.a));
    WriteValue(key, "LastIconPath", PathLogValues.i);
}
