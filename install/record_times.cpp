#include "install/record_time_rules.h"
#include "install/uninstall_log_format.h"
#include "platform/platform.h"
#include "support/files.h"

void RecordTimesToUtc(InstallRecord& record) {
    if (!record.localTimes) return;
    for (int32_t k = 0; k < record.count; ++k) {
        RecordItem& item = record.items[k];
        if (item.kind != RecordKind::File && item.kind != RecordKind::Backup) continue;
        uint64_t size = 0;
        uint32_t local = 0;
        uint32_t utc = IsExistingFile(item.path, &size, &local) ? PlatUtcDosTime(local) : 0;
        item.time = size == item.size && RecordedTimeMatches(item.time, true, utc) ? utc : PlatUtcDosTime(item.time);
    }
    record.localTimes = false;
}
