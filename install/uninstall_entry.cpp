/*
 * Writes each uninstall entry value under HKEY_LOCAL_MACHINE, reporting every failed write and
 * going on with the rest. The entry goes into the record only when the key had neither
 * UninstallString nor DisplayName before, so the record claims only an entry this run created.
 */
#include "install/uninstall_entry.h"

#include "install/run_failures.h"
#include "install/uninstall_entry_rules.h"
#include "script/setup_script.h"
#include "script/setup_variables.h"
#include "support/registry.h"
#include "uninstall_data/log_format.h"

void WriteUninstallEntry(uint64_t bytesWritten, InstallRecord* record) {
    UninstallEntryValues entry =
        UninstallEntryValuesFor(EntryFactsFor(SetupScript, SetupVariables, PathLogValues, bytesWritten));
    // Every entry this installer writes has both values; a key without them is someone else's.
    bool existed = !RegReadString(RegRoot::LocalMachine, entry.key, "UninstallString").empty() ||
                   !RegReadString(RegRoot::LocalMachine, entry.key, "DisplayName").empty();
    for (int k = 0; k < entry.count; ++k) {
        const EntryValue& value = entry.values[k];
        uint32_t code = value.isDword ? RegWriteDword(RegRoot::LocalMachine, entry.key, value.name, value.number)
                                      : RegWriteString(RegRoot::LocalMachine, entry.key, value.name, value.text);
        if (code)
            ReportRunFailure("Cannot write the registry value HKEY_LOCAL_MACHINE\\" + entry.key + "\\" + value.name,
                             code);
    }
    // The existence check runs before the writes; after them, both values would always be present.
    if (record && !existed) AddRecordItem(*record, RecordKind::Entry, UninstallEntryName(SetupVariables.n, SetupVariables.u));
}
