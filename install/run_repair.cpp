#include "install/run_repair.h"

#include "install/journal_file.h"
#include "script/setup_variables.h"
#include "state/ids_and_texts.h"
#include "support/error_box.h"
#include "support/run_log.h"
#include "support/silent_run.h"

void RepairUnfinishedRun() {
    if (SetupVariables.o.empty() || SetupVariables.n.empty()) return;
    Text name = RunJournalName(SetupVariables.o, SetupVariables.n);
    RunJournal journal;
    Text why;
    switch (ReadProvenJournal(name, journal, &why)) {
    case JournalState::None:
    case JournalState::InUse: return;
    // A user who may write ~o could have put it there: it decides nothing.
    case JournalState::Unproven:
    case JournalState::Damaged: LogBox("", ("The run journal " + name + " was left alone: " + why).c_str()); return;
    // Cut short before its proof, the run changed nothing: only its journal goes.
    case JournalState::Begun: break;
    case JournalState::Proven: break;
    }
    Text failed, leftAlone;
    CarryOutRollback(journal, &failed, &leftAlone);
    if (!leftAlone.empty()) LogBox("", leftAlone.c_str());
    // What could not be put back is tried again at the next start.
    if (!failed.empty()) return LogBox("", failed.c_str());
    JournalFile done;
    done.name = name;
    EndJournal(done);
    // A finished run only had its kept files left: nothing of it was put back.
    if (journal.lines.empty() || JournalFinished(journal)) return;
    Text text = kRepairedRunBegin + SetupVariables.n + kRepairedRunEnd;
    LogBox("", text.c_str());
    Text caption = SetupVariables.n + " Setup";
    if (!SilentRun) ShowErrorBox(ErrorBoxKind{caption.c_str(), kRepairedRunBox.flags, false}, text);
}
