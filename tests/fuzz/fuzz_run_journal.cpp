// Run-journal bytes in: the journal lies in a folder a user may write, and the
// program that rolls it back runs elevated. The reader takes it whole or not
// at all, what it takes writes back the same, and the rollback's plan never
// names a path or key the journal did not, nor a kept file outside its
// target's folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "support/name_case.h"
#include "uninstall_data/run_journal.h"

namespace {

// Half of what the journal names exists, decided by the name's hash.
bool SomeExist(const Text& path, void*) { return NameCaseHash(path.view(), 0) % 2 == 0; }

bool Named(const RunJournal& journal, const Text& path) {
    for (const JournalLine& line : journal.lines)
        if (line.path == path || line.other == path) return true;
    return false;
}

struct Check {
    const RunJournal* journal;
};

void CheckAction(const RollbackAction& action, void* context) {
    const RunJournal& journal = *static_cast<Check*>(context)->journal;
    if (!action.key.empty() && !Named(journal, action.key)) std::abort();
    if (action.step == RollbackStep::DeleteKey && !Named(journal, action.path)) std::abort();
    if (action.step == RollbackStep::DeleteFile || action.step == RollbackStep::MoveBack ||
        action.step == RollbackStep::RemoveFolder) {
        if (!Named(journal, action.path)) std::abort();
    }
    if (action.step == RollbackStep::MoveBack) {
        size_t x = action.path.view().rfind('\\'), y = action.other.view().rfind('\\');
        if (x != y || !SameNameNoCase(action.path.view().substr(0, x), action.other.view().substr(0, y))) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The proof's own reader, with the input split at its first line break.
    size_t cut = bytes.find('\n');
    size_t length = 0;
    if (cut != std::string_view::npos &&
        ProvenJournalLength(bytes.substr(0, cut), bytes.substr(cut + 1), &length) && length > size - cut - 1)
        std::abort();

    RunJournal journal;
    Text why;
    if (!ParseRunJournal(bytes, journal, &why)) {
        if (!journal.lines.empty() || why.empty()) std::abort();
        return 0;
    }
    Text text = JournalHeaderText();
    for (const JournalLine& line : journal.lines) text += JournalLineText(line);
    RunJournal again;
    if (!ParseRunJournal(text.view(), again, nullptr) || again.lines.size() != journal.lines.size()) std::abort();
    for (size_t k = 0; k < journal.lines.size(); ++k) {
        const JournalLine &a = journal.lines[k], &b = again.lines[k];
        if (a.kind != b.kind || a.path != b.path || a.other != b.other || a.number != b.number) std::abort();
    }
    Check check{&journal};
    PlanRollback(journal, SomeExist, CheckAction, &check);
    return 0;
}
