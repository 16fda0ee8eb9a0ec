#include "install/journal_file.h"

#include "install/whole_files.h"
#include "support/files.h"
#include "support/registry.h"

namespace {

bool Exists(const Text& path, void*) {
    uint32_t attributes;
    return PlatGetFileAttributes(path.c_str(), &attributes) == 0;
}

Text ErrorText(PlatError code) {
    char buffer[256];
    size_t n = PlatErrorText(code, buffer, sizeof buffer);
    return Text(buffer, n < sizeof buffer ? n : sizeof buffer - 1);
}

PlatError Carry(const RollbackAction& a) {
    switch (a.step) {
    case RollbackStep::DeleteKey: {
        PlatError code = PlatRegDeleteKey(RegRoot::LocalMachine, a.path.c_str());
        return code == kErrFileNotFound ? 0 : code;
    }
    case RollbackStep::DeleteValue: {
        PlatError code = PlatRegDeleteValue(RegRoot::LocalMachine, a.key.c_str(), a.path.c_str());
        return code == kErrFileNotFound ? 0 : code;
    }
    case RollbackStep::SetString: return RegWriteString(RegRoot::LocalMachine, a.key, a.path, a.other);
    case RollbackStep::SetDword: return RegWriteDword(RegRoot::LocalMachine, a.key, a.path, a.number);
    case RollbackStep::DeleteFile: return PlatDeleteOwnFile(a.path.c_str());
    case RollbackStep::MoveBack: return PlatMoveReplace(a.other.c_str(), a.path.c_str());
    // A folder someone else filled meanwhile stays, as the uninstaller leaves it.
    case RollbackStep::RemoveFolder: PlatRemoveDirectory(a.path.c_str()); return 0;
    }
    return 0;
}

void CarryOne(const RollbackAction& a, void* failed) {
    if (PlatError code = Carry(a)) *static_cast<Text*>(failed) += a.path + ": " + ErrorText(code) + "\n";
}

}  // namespace

PlatError BeginJournal(JournalFile& journal, const Text& name) {
    journal = JournalFile();
    journal.name = name;
    PlatDeleteFile(name.c_str());
    if (PlatError code = PlatCreateNew(name.c_str(), &journal.file)) return code;
    journal.batch = JournalHeaderText();
    return 0;
}

void AddJournalLine(JournalFile& journal, const JournalLine& line) { journal.batch += JournalLineText(line); }

PlatError ProveJournal(JournalFile& journal) {
    if (!journal.file) return kErrFileNotFound;
    if (PlatError code = PlatWrite(journal.file, journal.batch.data(), journal.batch.size())) return code;
    if (PlatError code = PlatFlushFile(journal.file)) return code;
    journal.proven += journal.batch;
    journal.batch = Text();
    // A proof the registry has not yet written out would be lost with the power.
    if (PlatError code = RegWriteString(RegRoot::LocalMachine, kJournalProofKey, journal.name,
                                        JournalProofText(journal.proven.view())))
        return code;
    return PlatRegFlush(RegRoot::LocalMachine, kJournalProofKey);
}

void EndJournal(JournalFile& journal) {
    PlatRegDeleteValue(RegRoot::LocalMachine, kJournalProofKey, journal.name.c_str());
    PlatClose(journal.file);
    journal.file = nullptr;
    PlatDeleteFile(journal.name.c_str());
}

JournalState ReadProvenJournal(const Text& name, RunJournal& journal, Text* why) {
    journal.lines.clear();
    Text bytes;
    PlatError code = ReadWholeFile(name, &bytes);
    if (code == kErrFileNotFound || code == kErrPathNotFound) {
        // What a proof without its journal vouched for can no longer be known.
        PlatRegDeleteValue(RegRoot::LocalMachine, kJournalProofKey, name.c_str());
        return JournalState::None;
    }
    if (code == kErrSharingViolation) return JournalState::InUse;
    if (code != 0) {
        *why = ErrorText(code);
        return JournalState::Damaged;
    }
    Text proof = RegReadString(RegRoot::LocalMachine, kJournalProofKey, name);
    size_t length = 0;
    if (proof.empty() || !ProvenJournalLength(proof.view(), bytes.view(), &length)) {
        *why = "no proof of it is kept";
        return JournalState::Unproven;
    }
    if (!ParseRunJournal(std::string_view(bytes.data(), length), journal, why)) return JournalState::Damaged;
    return JournalState::Proven;
}

void CarryOutRollback(const RunJournal& journal, Text* failed) {
    *failed = Text();
    PlanRollback(journal, Exists, CarryOne, failed);
}
