#include "install/uninstall_entry.h"

#include "install/run_failures.h"
#include "install/uninstall_rules.h"
#include "script/setup_variables.h"
#include "state/ids_and_texts.h"
#include "support/registry.h"

static void WriteValue(const Text& key, const char* value, const Text& data) {
    if (uint32_t code = RegWriteString(RegRoot::LocalMachine, key, value, data))
        ReportRunFailure("Cannot write the registry value HKEY_LOCAL_MACHINE\\" + key + "\\" + value, code);
}

void WriteUninstallEntry(InstallRecord* record) {
    const SetupVariablesRecord& v = SetupVariables;
    Text name = UninstallEntryName(v.n, v.u);
    Text key = kUninstallKeyPrefix + name;
    // Every entry this installer writes has both values; a key without them is someone else's.
    bool existed = !RegReadString(RegRoot::LocalMachine, key, "UninstallString").empty() ||
                   !RegReadString(RegRoot::LocalMachine, key, "DisplayName").empty();
    WriteValue(key, "DisplayName", name);
    WriteValue(key, "UninstallString", UninstallCommand(v.o, v.n, v.u));
    WriteValue(key, "LastInstallPath", LastInstallPath(v.a));
    WriteValue(key, "LastIconPath", PathLogValues.i);
    if (record && !existed) AddRecordItem(*record, RecordKind::Entry, name);
}
