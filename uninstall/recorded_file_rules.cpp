#include "uninstall/recorded_file_rules.h"

#include "support/name_case.h"
#include "support/strings.h"
#include "uninstall/removal_rules.h"

PlanStep RecordedFileStep(const RecordedFileFacts& f) {
    // What is in place now is replaced at the restart anyway, by this installation's file.
    if (f.renameWaits) return PlanStep::AtRestart;
    if (f.ownMatches) return f.namedElsewhere ? PlanStep::HandOver : PlanStep::Delete;
    // Another installation of this engine wrote it, not the user: the last one to go removes it.
    if (f.writtenElsewhere) return PlanStep::Shared;
    if (f.leftByRemoval) return f.namedElsewhere ? PlanStep::Shared : PlanStep::Delete;
    return PlanStep::Keep;
}

Text FileStampText(uint64_t size, uint32_t utcTime) {
    char digits[24];
    char* end = digits + sizeof digits;
    char* start = DecimalDigitsBefore(end, size);
    Text text(start, static_cast<size_t>(end - start));
    start = DecimalDigitsBefore(end, utcTime);
    return text + " " + std::string_view(start, static_cast<size_t>(end - start));
}

namespace {

Text WithoutNtPrefix(std::string_view name) {
    if (!name.empty() && name[0] == '!') name.remove_prefix(1);
    if (name.substr(0, 4) == "\\??\\") name.remove_prefix(4);
    return Text(name);
}

}  // namespace

Text WaitingRenameSource(std::string_view renames, const Text& target) {
    Text wanted = CanonicalPath(target), source;
    if (wanted.empty()) return source;
    std::string_view names[2];
    int k = 0;
    while (!renames.empty()) {
        size_t end = renames.find('\0');
        names[k] = renames.substr(0, end);
        renames.remove_prefix(end == std::string_view::npos ? renames.size() : end + 1);
        if (++k < 2) continue;
        k = 0;
        if (CompareTextNoCase(CanonicalPath(WithoutNtPrefix(names[1])), wanted) == 0)
            source = WithoutNtPrefix(names[0]);
    }
    return source;
}
