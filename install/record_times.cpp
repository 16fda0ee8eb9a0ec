/*
 * Rewrites the File and Backup item times of a local-time record as UTC, then clears localTimes,
 * so a second call changes nothing.
 */
#include "install/record_times.h"

#include "platform/platform.h"
#include "support/files.h"
#include "uninstall_data/record_time_rules.h"

void RecordTimesToUtc(InstallRecord& record) {
    if (!record.localTimes) return;
    for (RecordItem& item : record.items) {
        if (item.kind != RecordKind::File && item.kind != RecordKind::Backup) continue;
        uint64_t size = 0;
        uint32_t local = 0;
        uint32_t utc = IsExistingFile(item.path, &size, &local) ? PlatUtcDosTime(local) : 0;
        // When the size or the time disagrees, the recorded local time itself is converted
        // instead.
        item.time = size == item.size && RecordedTimeMatches(item.time, true, utc) ? utc : PlatUtcDosTime(item.time);
    }
    record.localTimes = false;
}
