/*
 * Keeps the run journal on the disk in step with a proof value in the registry. Lines gather in a
 * batch, and ProveJournal writes and flushes them to the file. It then stores everything written
 * so far as the proof and flushes the registry key. The repair trusts only as many bytes as the
 * proof vouches for. SettleJournal removes a journal only once nothing in it waits for a decision.
 */
#include "install/journal_file.h"

#include "install/whole_files.h"
#include "support/files.h"
#include "support/registry.h"

namespace {

Text ErrorText(PlatError code) {
    char buffer[256];
    size_t n = PlatErrorText(code, buffer, sizeof buffer);
    // A reported length at or past the buffer size is cut to size - 1, so the text never reaches
    // past the buffer.
    return Text(buffer, n < sizeof buffer ? n : sizeof buffer - 1);
}

}  // namespace

PlatError BeginJournal(JournalFile& journal, const Text& name) {
    journal = JournalFile();
    journal.name = name;
    // The empty proof is flushed before the file exists, so a crash right after the file is made
    // still finds a proof for it.
    if (PlatError code = RegWriteString(RegRoot::LocalMachine, kJournalProofKey, name, JournalProofText("")))
        return code;
    if (PlatError code = PlatRegFlush(RegRoot::LocalMachine, kJournalProofKey)) return code;
    PlatDeleteFile(name.c_str());
    if (PlatError code = PlatCreateNew(name.c_str(), &journal.file)) {
        // If the file cannot be made, the proof is taken back, so that no proof names a journal
        // that was never written.
        PlatRegDeleteValue(RegRoot::LocalMachine, kJournalProofKey, name.c_str());
        return code;
    }
    // The header waits in the batch and reaches the disk with the first ProveJournal.
    journal.batch = JournalHeaderText();
    return 0;
}

void AddJournalLine(JournalFile& journal, const JournalLine& line) { journal.batch += JournalLineText(line); }

PlatError ProveJournal(JournalFile& journal) {
    if (!journal.file) return kErrFileNotFound;
    if (PlatError code = PlatWrite(journal.file, journal.batch.data(), journal.batch.size())) return code;
    if (PlatError code = PlatFlushFile(journal.file)) return code;
    // proven grows only after the write and flush succeed, so it never runs ahead of what the file
    // holds.
    journal.proven += journal.batch;
    journal.batch = Text();
    // A proof the registry has not yet written out would be lost with the power.
    if (PlatError code = RegWriteString(RegRoot::LocalMachine, kJournalProofKey, journal.name,
                                        JournalProofText(journal.proven.view())))
        return code;
    return PlatRegFlush(RegRoot::LocalMachine, kJournalProofKey);
}

bool JournalProvenWhole(const JournalFile& journal) {
    return RegReadString(RegRoot::LocalMachine, kJournalProofKey, journal.name) ==
           JournalProofText(journal.proven.view());
}

void EndJournal(JournalFile& journal) {
    PlatRegDeleteValue(RegRoot::LocalMachine, kJournalProofKey, journal.name.c_str());
    PlatClose(journal.file);
    journal.file = nullptr;
    PlatDeleteFile(journal.name.c_str());
}

PlatError DeleteKeptFile(const Text& kept) {
    PlatError code = PlatDeleteOwnFile(kept.c_str());
    // A kept file still held (a program's image) goes at the next restart.
    return code == 0 || code == kErrFileNotFound || code == kErrPathNotFound ? 0 : PlatDeleteAtRestart(kept.c_str());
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
    // A journal held without sharing belongs to a run that is still going, so it is reported and
    // left alone.
    if (code == kErrSharingViolation) return JournalState::InUse;
    if (code != 0) {
        *why = ErrorText(code);
        return JournalState::Damaged;
    }
    Text proof = RegReadString(RegRoot::LocalMachine, kJournalProofKey, name);
    size_t length = 0;
    // The proof fixes how many bytes count; bytes written past the last proof are ignored.
    if (proof.empty() || !ProvenJournalLength(proof.view(), bytes.view(), &length)) {
        *why = "no proof of it is kept";
        return JournalState::Unproven;
    }
    if (length == kBegunLength) return JournalState::Begun;
    if (!ParseRunJournal(std::string_view(bytes.data(), length), journal, why)) return JournalState::Damaged;
    return JournalState::Proven;
}

bool SettleJournal(const Text& name) {
    RunJournal journal;
    Text why;
    JournalState state = ReadProvenJournal(name, journal, &why);
    // Each Aside line's kept file of a finished run is deleted; the first failure returns false
    // and leaves the journal and its proof in place.
    if (state == JournalState::Proven && JournalFinished(journal)) {
        for (const JournalLine& line : journal.lines)
            if (line.kind == JournalKind::Aside && DeleteKeptFile(line.other)) return false;
    } else if (state != JournalState::Begun) {
        // Unproven, damaged and in-use journals wait for Setup; the result is true only when no
        // journal was found or no proof of it remains.
        return state == JournalState::None || RegReadString(RegRoot::LocalMachine, kJournalProofKey, name).empty();
    }
    // A fresh JournalFile with only the name lets EndJournal remove the proof first and then the
    // file.
    JournalFile done;
    done.name = name;
    EndJournal(done);
    return true;
}
