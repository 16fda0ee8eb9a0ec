// Uninstall-log bytes in: the reader must stay inside its tables whatever the
// bytes, and no line it accepts may lead the removal outside the folder of its
// letter. A log is a plain file beside the program; anyone can edit it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "script/line_reader.h"
#include "support/strings.h"
#include "uninstall/removal_rules.h"
#include "uninstall_data/log_reader.h"

namespace {

bool StartsWith(const Text& text, const Text& start) {
    return text.size() >= start.size() && CompareTextNoCase(text.Sub(0, start.size()), start) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemorySource source{reinterpret_cast<const char*>(data), size, 0};
    LineReader reader;
    StartLineReader(reader, ReadFromMemory, &source);
    static UninstallLogRecord log;
    log = UninstallLogRecord();
    Text why;
    if (ParseUninstallLog(reader, log, &why) != LogStatus::Ok) return 0;
    if (log.fileCount < 0 || log.fileCount > kLogFileSlots || log.iconCount < 0 || log.iconCount > kTableSlots ||
        log.specialCount < 0 || log.specialCount > 4)
        std::abort();

    SystemFolders system{"C:\\Windows", "C:\\Windows\\System", "C:\\Menu\\Programs", "C:\\Logs"};
    RemovalFolders folders = ResolveFolders(log, system);
    for (int32_t k = 0; k < log.fileCount; ++k) {
        LineTarget target = TargetOfLine(log.files[k], folders);
        if (!target.refusal.empty()) continue;
        // An accepted line stays below its letter's folder.
        if (target.root.empty() || !StartsWith(target.searchPattern, target.root) ||
            HasParentPiece(target.searchPattern.Sub(target.root.size())))
            std::abort();
    }
    return 0;
}
