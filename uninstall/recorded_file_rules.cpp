/*
 * Decides the step for one recorded file from its facts, writes size-and-time stamps, and scans
 * the pending-rename value. Both scanners walk the value as pairs of NUL-ended from and to
 * strings. They compare canonical paths without case.
 */
#include "uninstall/recorded_file_rules.h"

#include "support/name_case.h"
#include "support/strings.h"
#include "uninstall/removal_rules.h"

PlanStep RecordedFileStep(const RecordedFileFacts& f) {
    // What is in place now is replaced at the restart anyway, by this installation's file.
    if (f.renameWaits) return PlanStep::AtRestart;
    // The order matters. A file that matches its own record but is also named in another record is
    // handed over, not deleted.
    if (f.ownMatches) return f.namedElsewhere ? PlanStep::HandOver : PlanStep::Delete;
    // Another installation of this engine wrote it, not the user: the last one to go removes it.
    if (f.writtenElsewhere) return PlanStep::Shared;
    if (f.leftByRemoval) return f.namedElsewhere ? PlanStep::Shared : PlanStep::Delete;
    return PlanStep::Keep;
}

// Digits are written backwards from the buffer's end. The size is copied into text before the time
// reuses the same buffer, so size 1024 and time 5 give "1024 5". Twenty-four bytes hold any 64-bit
// number.
Text FileStampText(uint64_t size, uint32_t utcTime) {
    char digits[24];
    char* end = digits + sizeof digits;
    char* start = DecimalDigitsBefore(end, size);
    Text text(start, static_cast<size_t>(end - start));
    start = DecimalDigitsBefore(end, utcTime);
    return text + " " + std::string_view(start, static_cast<size_t>(end - start));
}

namespace {

// Pointer arithmetic, not substr: the programs carry no exception code.
Text WithoutNtPrefix(const char* name, const char* end) {
    if (name < end && *name == '!') ++name;
    if (end - name >= 4 && std::string_view(name, 4) == "\\??\\") name += 4;
    return Text(name, static_cast<size_t>(end - name));
}

const char* StringEnd(const char* at, const char* end) {
    while (at < end && *at) ++at;
    return at;
}

}  // namespace

Text WaitingRenameSource(std::string_view renames, const Text& target) {
    Text wanted = CanonicalPath(target), source;
    if (wanted.empty()) return source;
    const char* end = renames.data() + renames.size();
    for (const char* from = renames.data(); from < end;) {
        const char* fromEnd = StringEnd(from, end);
        if (fromEnd == end) break;  // no to after it
        const char* to = fromEnd + 1;
        const char* toEnd = StringEnd(to, end);
        // A later pair overwrites an earlier match, so the last rename onto target is the one
        // returned.
        if (CompareTextNoCase(CanonicalPath(WithoutNtPrefix(to, toEnd)), wanted) == 0)
            source = WithoutNtPrefix(from, fromEnd);
        from = toEnd + 1;
    }
    return source;
}

bool DeletionWaitsBelow(std::string_view renames, const Text& folder) {
    Text wanted = CanonicalPath(folder);
    if (wanted.empty()) return false;
    const char* end = renames.data() + renames.size();
    for (const char* from = renames.data(); from < end;) {
        const char* fromEnd = StringEnd(from, end);
        if (fromEnd == end) break;
        const char* to = fromEnd + 1;
        const char* toEnd = StringEnd(to, end);
        Text path = CanonicalPath(WithoutNtPrefix(from, fromEnd));
        // Only deletions, marked by an empty to, count here. The path must lie strictly below the
        // folder, not be the folder itself.
        if (to == toEnd && !path.empty() && CompareTextNoCase(path, wanted) != 0 && IsAtOrBelow(path, wanted))
            return true;
        from = toEnd + 1;
    }
    return false;
}
