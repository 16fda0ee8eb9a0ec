#include "install/journal_file.h"

#include "install/whole_files.h"
#include "support/files.h"
#include "support/registry.h"
#include "support/sha256.h"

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

// Not the file the run set aside: told apart from the system's codes.
constexpr PlatError kNotTheKeptFile = 0xFFFFFFFFu;

// Whether the open kept file is the one the run set aside: its identity for
// a file the run renamed, its bytes for a copy the run wrote.
bool IsKeptFile(PlatFile file, const PlatFileId& id, const Text& mark) {
    if (mark.size() == kIdentityMarkSize) return FileIdentityMark(id.volume, id.index) == mark;
    // A copy the run wrote: a shortcut, the log or the record, read whole.
    Text bytes;
    char block[4096];
    size_t got = 0;
    while (PlatRead(file, block, sizeof block, &got) == 0 && got > 0) bytes += std::string_view(block, got);
    return Sha256Text(bytes.view()) == mark;
}

PlatError MoveBack(const RollbackAction& a) {
    PlatFile file = nullptr;
    PlatFileId id;
    PlatError code = PlatOpenToMove(a.other.c_str(), &file, &id);
    // A link at the kept name (its folders being free of them) is not the run's.
    if (code == kErrLinkOnTheWay && PlatNoLinkOnTheWay(a.other.c_str()) == 0) code = kNotTheKeptFile;
    if (code == 0 && !IsKeptFile(file, id, a.mark)) code = kNotTheKeptFile;
    if (code == 0) code = PlatMoveOpen(file, a.path.c_str());
    PlatClose(file);
    return code;
}

PlatError DeleteKept(const Text& kept) {
    PlatError code = PlatDeleteOwnFile(kept.c_str());
    // A kept file still held (a program's image) goes at the next restart.
    return code == 0 || code == kErrFileNotFound || code == kErrPathNotFound ? 0 : PlatDeleteAtRestart(kept.c_str());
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
    case RollbackStep::MoveBack: return MoveBack(a);
    case RollbackStep::DeleteKept: return DeleteKept(a.path);
    // A folder someone else filled meanwhile stays, as the uninstaller leaves it.
    case RollbackStep::RemoveFolder: PlatRemoveDirectory(a.path.c_str()); return 0;
    }
    return 0;
}

struct Outcome {
    Text* failed;
    Text* leftAlone;
};

void CarryOne(const RollbackAction& a, void* context) {
    Outcome* outcome = static_cast<Outcome*>(context);
    PlatError code = Carry(a);
    if (code == kNotTheKeptFile)
        *outcome->leftAlone += a.other + " is not the file set aside for " + a.path + "; left alone\n";
    else if (code)
        *outcome->failed += a.path + ": " + ErrorText(code) + "\n";
}

}  // namespace

PlatError BeginJournal(JournalFile& journal, const Text& name) {
    journal = JournalFile();
    journal.name = name;
    if (PlatError code = RegWriteString(RegRoot::LocalMachine, kJournalProofKey, name, JournalProofText("")))
        return code;
    if (PlatError code = PlatRegFlush(RegRoot::LocalMachine, kJournalProofKey)) return code;
    PlatDeleteFile(name.c_str());
    if (PlatError code = PlatCreateNew(name.c_str(), &journal.file)) {
        PlatRegDeleteValue(RegRoot::LocalMachine, kJournalProofKey, name.c_str());
        return code;
    }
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

bool JournalProvenWhole(const JournalFile& journal) {
    return RegReadString(RegRoot::LocalMachine, kJournalProofKey, journal.name) == JournalProofText(journal.proven.view());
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
    if (length == kBegunLength) return JournalState::Begun;
    if (!ParseRunJournal(std::string_view(bytes.data(), length), journal, why)) return JournalState::Damaged;
    return JournalState::Proven;
}

void CarryOutRollback(const RunJournal& journal, Text* failed, Text* leftAlone) {
    *failed = Text();
    *leftAlone = Text();
    Outcome outcome{failed, leftAlone};
    PlanRollback(journal, Exists, CarryOne, &outcome);
}

bool SettleJournal(const Text& name) {
    RunJournal journal;
    Text why;
    JournalState state = ReadProvenJournal(name, journal, &why);
    if (state == JournalState::Proven && JournalFinished(journal)) {
        for (const JournalLine& line : journal.lines)
            if (line.kind == JournalKind::Aside && DeleteKept(line.other)) return false;
    } else if (state != JournalState::Begun) {
        return state == JournalState::None || RegReadString(RegRoot::LocalMachine, kJournalProofKey, name).empty();
    }
    JournalFile done;
    done.name = name;
    EndJournal(done);
    return true;
}
