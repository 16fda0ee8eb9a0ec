// The run journal on the disk and its proof in the registry: written by the
// run that can be rolled back, read back by the repair at the next start, and
// the rollback both carry out. Window-free.
#pragma once

#include "platform/platform.h"
#include "support/text.h"
#include "uninstall_data/run_journal.h"

struct JournalFile {
    Text name;
    PlatFile file = nullptr;  // held without sharing while the run lasts: a second copy cannot take it for a dead run's
    Text proven;              // the bytes written and proven so far
    Text batch;               // lines waiting for the next proof
};

// A new journal at name: whatever lay there before (a stale file, a link)
// is deleted first, never written through. Its proof of no bytes comes
// first, so that a run cut short before its first proof is known for one.
PlatError BeginJournal(JournalFile& journal, const Text& name);
void AddJournalLine(JournalFile& journal, const JournalLine& line);
// Writes the waiting lines, has the system put them on the disk, then proves
// everything written: only then may the run do what they announce.
PlatError ProveJournal(JournalFile& journal);
// True when the registry's proof vouches for everything written: after a
// failed ProveJournal, whether its last lines count all the same.
bool JournalProvenWhole(const JournalFile& journal);
// The proof first, then the file: a journal without its proof is never acted on.
void EndJournal(JournalFile& journal);

// Begun: a run was cut short before its first proof, so it changed nothing
// (the repair only removes the journal and its proof).
enum class JournalState { None, InUse, Unproven, Damaged, Begun, Proven };
// The journal at name as the repair finds it; Proven fills journal with the
// proven lines, Damaged and Unproven give the reason in why.
JournalState ReadProvenJournal(const Text& name, RunJournal& journal, Text* why);
inline bool JournalFinished(const RunJournal& journal) {
    return !journal.lines.empty() && journal.lines.back().kind == JournalKind::Done;
}

// Carries out PlanRollback on the disk and in the registry; failed gets one
// line per action that failed (empty: everything was put back), leftAlone one
// per kept file that is not the one the run set aside (another file, a link:
// never moved, reported, and not tried again).
void CarryOutRollback(const RunJournal& journal, Text* failed, Text* leftAlone);

// Deletes a finished run's kept file; one still held goes at the next restart.
PlatError DeleteKeptFile(const Text& kept);

// For the uninstaller, what needs no decision of Setup's: a journal of a run
// cut short before its proof is removed, a finished run's kept files are
// deleted. True when no journal waits at name afterwards.
bool SettleJournal(const Text& name);
