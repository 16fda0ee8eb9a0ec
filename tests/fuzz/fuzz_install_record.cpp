// Install-record bytes in: a record is a plain file beside the uninstaller, and
// anyone can edit it. The reader must take it whole or not at all, what it
// takes must write back the same, and no item it accepts may lead the removal
// outside the installation's folders or to a folder the system keeps.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "uninstall/removal_rules.h"
#include "uninstall_data/install_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    InstallRecord record;
    Text why;
    if (!ParseInstallRecord(bytes, record, &why)) {
        if (static_cast<int32_t>(record.items.size()) != 0 || why.empty()) std::abort();
        return 0;
    }
    // What was read writes back to the same items.
    Text text = InstallRecordText(record);
    InstallRecord again;
    if (!ParseInstallRecord(text.view(), again, nullptr) || static_cast<int32_t>(again.items.size()) != static_cast<int32_t>(record.items.size())) std::abort();
    for (int32_t k = 0; k < static_cast<int32_t>(record.items.size()); ++k) {
        const RecordItem &a = record.items[k], &b = again.items[k];
        if (a.kind != b.kind || a.size != b.size || a.time != b.time || a.path != b.path) std::abort();
    }
    // A record merged with itself is itself.
    MergeInstallRecords(again, record);
    if (static_cast<int32_t>(again.items.size()) != static_cast<int32_t>(record.items.size())) std::abort();

    UninstallLogRecord log;
    log.n = "App";
    log.paths.a = "C:\\Program Files\\App";
    SystemFolders system{"C:\\Windows", "C:\\Windows\\System32", "C:\\Menu\\Programs", "C:\\Logs"};
    system.programFiles = "C:\\Program Files";
    system.startup = "C:\\Menu\\Programs\\StartUp";
    RemovalFolders folders = ResolveFolders(log, system);
    const Text roots[] = {CanonicalPath(folders.a), CanonicalPath(folders.o), CanonicalPath(folders.t),
                          CanonicalPath(folders.w)};
    for (int32_t k = 0; k < static_cast<int32_t>(record.items.size()); ++k) {
        const RecordItem& item = record.items[k];
        Text full;
        if (!RecordItemRefusal(item, folders, &full).empty()) continue;
        if (item.kind == RecordKind::Entry) {
            if (full.Find('\\') != Text::npos) std::abort();
            continue;
        }
        if (full != CanonicalPath(full)) std::abort();
        if (item.kind == RecordKind::File || item.kind == RecordKind::Backup) {
            bool inside = false;
            for (const Text& root : roots) inside = inside || (IsAtOrBelow(full, root) && full != root);
            if (!inside || IsKeptFolder(full, folders)) std::abort();
        }
    }
    return 0;
}
