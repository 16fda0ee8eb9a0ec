// Putting a journalled run back (or, once it is done, deleting what it
// kept): the rollback's actions on the disk and in the registry. Apart from
// the journal's file and proof, so that the uninstaller, which only settles
// what needs no decision, does not carry them.
#include "install/journal_file.h"

#include "support/registry.h"
#include "support/sha256.h"

namespace {

Text ErrorText(PlatError code) {
    char buffer[256];
    size_t n = PlatErrorText(code, buffer, sizeof buffer);
    return Text(buffer, n < sizeof buffer ? n : sizeof buffer - 1);
}

bool Exists(const Text& path, void*) {
    uint32_t attributes;
    return PlatGetFileAttributes(path.c_str(), &attributes) == 0;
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
    case RollbackStep::DeleteKept: return DeleteKeptFile(a.path);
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

void CarryOutRollback(const RunJournal& journal, Text* failed, Text* leftAlone) {
    *failed = Text();
    *leftAlone = Text();
    Outcome outcome{failed, leftAlone};
    PlanRollback(journal, Exists, CarryOne, &outcome);
}
