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
// is deleted first, never written through.
PlatError BeginJournal(JournalFile& journal, const Text& name);
void AddJournalLine(JournalFile& journal, const JournalLine& line);
// Writes the waiting lines, has the system put them on the disk, then proves
// everything written: only then may the run do what they announce.
PlatError ProveJournal(JournalFile& journal);
// The proof first, then the file: a journal without its proof is never acted on.
void EndJournal(JournalFile& journal);

enum class JournalState { None, InUse, Unproven, Damaged, Proven };
// The journal at name as the repair finds it; Proven fills journal with the
// proven lines, Damaged and Unproven give the reason in why.
JournalState ReadProvenJournal(const Text& name, RunJournal& journal, Text* why);

// Carries out PlanRollback on the disk and in the registry; failed gets one
// line per action that failed (empty: everything was put back).
void CarryOutRollback(const RunJournal& journal, Text* failed);
