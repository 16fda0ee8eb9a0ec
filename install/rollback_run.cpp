#include "install/rollback_run.h"

#include <cstring>
#include <vector>

#include "install/copy_files.h"
#include "install/copy_plan.h"
#include "install/copy_rules.h"
#include "install/in_use_rules.h"
#include "install/journal_file.h"
#include "install/progress.h"
#include "install/run_failures.h"
#include "install/run_steps.h"
#include "install/uninstall_entry_rules.h"
#include "install/unshipped_rules.h"
#include "install/whole_files.h"
#include "platform/platform.h"
#include "script/setup_script.h"
#include "script/setup_variables.h"
#include "state/ids_and_texts.h"
#include "state/setup_state.h"
#include "state/window_record.h"
#include "support/files.h"
#include "support/index_sort.h"
#include "support/name_case.h"
#include "support/paths.h"
#include "support/registry.h"
#include "support/silent_run.h"
#include "support/strings.h"
#include "uninstall_data/data_digest.h"
#include "uninstall_data/install_record.h"
#include "uninstall_data/log_format.h"

namespace {

// Again: a target an earlier step of the run writes too, the run's own by then.
// Drop: a file of the previous release this one does not ship ([Options] ~d=1).
enum class How : char { New, Aside, AtRestart, Again, Drop };

struct Target {
    Text path;
    Text aside;  // Aside: where the earlier file is kept; AtRestart: where the new one is written
    How how = How::New;
};

// The state of one run, from BeginRollbackRun to FinishRollbackRun; the copy
// step reaches it file by file, which its walk cannot hand it otherwise.
struct RollbackRun {
    bool on = false;
    bool cancelled = false;
    bool outcomeSet = false;
    RunOutcome outcome = RunOutcome::Completed;
    JournalFile journal;
    Text tag;
    int32_t names = 0;            // kept names given out so far
    std::vector<Target> targets;  // in the copy's order
    size_t next = 0;              // where the copy's next target is expected
    const WindowRecord* window = nullptr;  // the owner of the questions; none in a silent run
    // The folders made for the journal (~o, often ~a): the run's own, which
    // the copy finds there and so does not record.
    InstallRecord made;
};
RollbackRun* Run = nullptr;  // on the heap: as a global its initial values would take room in the file

void CollectTarget(const CopyStep& step, void* context) {
    if (step.kind != CopyStepKind::Copy && step.kind != CopyStepKind::BackUp) return;
    Target target;
    target.path = step.to;
    static_cast<std::vector<Target>*>(context)->push_back(target);
}

void AddLine(JournalKind kind, const Text& path, const Text& other = Text(), uint32_t number = 0) {
    JournalLine line;
    line.kind = kind;
    line.path = path;
    line.other = other;
    line.number = number;
    AddJournalLine(Run->journal, line);
}

// Adds the folders of path that do not exist yet to folders, outermost first,
// each once in the run.
void NoteMissingFolders(const Text& path, std::vector<Text>& folders) {
    size_t end = folders.size();
    // A folder listed already has its missing parents listed before it.
    for (Text folder = WithoutTrailingBackslash(path); folder.size() > 3 && !IsExistingDirectory(folder);
         folder = WithoutTrailingBackslash(FilePathPart(folder))) {
        for (const Text& earlier : folders)
            if (SameNameNoCase(earlier.view(), folder.view())) return;
        folders.insert(folders.begin() + static_cast<std::ptrdiff_t>(end), folder);
    }
}

void JournalFolders(const std::vector<Text>& folders) {
    for (const Text& folder : folders) AddLine(JournalKind::Folder, folder);
}

Text NextAside(const Text& target) { return AsideName(target, Run->tag, Run->names++); }

bool TargetBefore(int32_t a, int32_t b, const void* context) {
    const Target* targets = static_cast<const Target*>(context);
    int32_t order = CompareTextNoCase(targets[a].path, targets[b].path);
    return order < 0 || (order == 0 && a < b);
}

// Two [Files] lines may write one file: the later step overwrites what the
// earlier one wrote in this run, and only the first keeps aside what was there.
void MarkRepeatedTargets(std::vector<Target>& targets) {
    std::vector<int32_t> order(targets.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int32_t>(k);
    SortIndices(order.data(), order.size(), TargetBefore, targets.data());
    for (size_t k = 1; k < order.size(); ++k)
        if (CompareTextNoCase(targets[order[k - 1]].path, targets[order[k]].path) == 0)
            targets[order[k]].how = How::Again;
}

// Probes every target; answers those held by another program, one per line.
Text ProbeTargets() {
    Text held;
    for (Target& target : Run->targets) {
        if (target.how == How::Again) continue;
        PlatError code = PlatProbeReplace(target.path.c_str());
        if (code == kErrSharingViolation) held += target.path + "\n";
        // Anything else that refuses (a read-only file) is the copy's to report.
        target.how = code == kErrFileNotFound || code == kErrPathNotFound ? How::New
                     : code == kErrSharingViolation                       ? How::AtRestart
                                                                          : How::Aside;
    }
    return held;
}

bool AskAboutHeld(const Text& held) {
    char programs[2048];
    PlatProgramsHolding(held.c_str(), programs, sizeof programs);
    Text question = FilesInUseQuestion(programs, held);
    const WindowRecord* window = Run->window;
    return PlatAskRetry(question.c_str(), window ? window->WindowCaption.c_str() : "",
                        window ? window->MainWindowHandle : nullptr);
}

// Kept names differ from run to run; a name that is taken still stops the
// rename (it never replaces), it never costs a file.
Text RunTag() {
    char digits[12];
    char* start = DecimalDigitsBefore(digits + sizeof digits, PlatTickCount());
    return Text(std::string_view(start, static_cast<size_t>(digits + sizeof digits - start)));
}

bool JournalWritten(PlatError code, const Text& name) {
    if (code) ReportRunFailure("Cannot write the run journal " + name, code);
    return code == 0;
}

// An existing file the later steps rewrite in place is copied aside (a small
// file: a shortcut, the log, the record); a missing one is journalled as new.
void JournalRewritten(const Text& path) {
    uint64_t size = 0;
    if (!IsExistingFile(path, &size)) {
        AddLine(JournalKind::New, path);
        return;
    }
    Text aside = NextAside(path);
    if (PlatError code = PlatCopyNewFile(path.c_str(), aside.c_str(), size, nullptr, nullptr))
        ReportRunFailure("Cannot keep a copy of " + path, code);
    else
        AddLine(JournalKind::Aside, path, aside);
}

void AddLinkFile(const ShortcutStep& step, void* files) {
    if (step.kind == ShortcutStepKind::Link) static_cast<std::vector<Text>*>(files)->push_back(step.link);
}

// The files the later steps write: the shortcuts from their own walk, the log and the record.
std::vector<Text> LaterFiles(const IconChoices& icons) {
    std::vector<Text> files;
    if (!SetupScript.NoShortcuts) WalkShortcutSteps(SetupScript, SetupVariables.g, icons, AddLinkFile, &files);
    if (!SetupScript.NoUninstallInfo) {
        files.push_back(UninstallLogName(SetupVariables.o, SetupVariables.n));
        files.push_back(InstallRecordName(SetupVariables.o, SetupVariables.n));
    }
    return files;
}

// The entry's values as they are now, or its key as one the run will make.
void JournalEntry() {
    UninstallEntryValues entry =
        UninstallEntryValuesFor(EntryFactsFor(SetupScript, SetupVariables, PathLogValues, 0));
    const char* key = entry.key.c_str();
    if (!PlatRegKeyExists(RegRoot::LocalMachine, key)) {
        AddLine(JournalKind::Key, entry.key);
        return;
    }
    AddLine(JournalKind::Entry, entry.key);
    for (int k = 0; k <= entry.count; ++k) {
        // The digest of the log and the record last, which the run rewrites too.
        const char* name = k < entry.count ? entry.values[k].name : kDataDigestValue;
        char data[1024];
        uint32_t number = 0;
        if (PlatRegQuery(RegRoot::LocalMachine, key, name, data, sizeof data) != 0)
            AddLine(JournalKind::Value, name);
        else if (k < entry.count && entry.values[k].isDword)
            AddLine(JournalKind::Dword, name, Text(), (std::memcpy(&number, data, 4), number));
        else
            AddLine(JournalKind::String, name, Text(data));
    }
}

// The previous release's proven record, against this run's targets.
std::vector<Text> FilesToDropNow() {
    std::vector<Text> shipped;
    if (!SetupScript.DropUnshipped) return shipped;
    for (const Target& target : Run->targets) shipped.push_back(target.path);
    Text bytes;
    InstallRecord earlier;
    Text digest = RegReadString(RegRoot::LocalMachine, UninstallKey(UninstallEntryName(SetupVariables.n, SetupVariables.u)),
                                kDataDigestValue);
    if (ReadWholeFile(InstallRecordName(SetupVariables.o, SetupVariables.n), &bytes) != 0 ||
        !IsProvenRecord(digest, bytes) || !ParseInstallRecord(bytes.view(), earlier, nullptr))
        return std::vector<Text>();
    return FilesToDrop(earlier, shipped);
}

void ReportDropped(const Text& path, PlatError code) {
    if (code == 0) ReportProgress(kProgressStatus, kLineKindStep, "Removed " + path + " (not in this release)");
}

void SetOutcome(RunOutcome outcome) {
    Run->outcome = outcome;
    Run->outcomeSet = true;
}

}  // namespace

bool BeginRollbackRun(const IconChoices& icons, const WindowRecord* window) {
    if (!Run) Run = new RollbackRun();
    *Run = RollbackRun();
    Run->window = window;
    if (!SetupScript.Rollback && !SetupScript.DropUnshipped) return true;
    WalkProgramFiles(CollectTarget, &Run->targets);
    std::vector<Text> drops = FilesToDropNow();
    if (!SetupScript.Rollback) {
        // One that cannot go now (a host holds it) stays recorded: the next upgrade or the removal takes it.
        for (const Text& path : drops) ReportDropped(path, PlatDeleteFile(path.c_str()));
        return true;
    }
    MarkRepeatedTargets(Run->targets);
    for (;;) {
        Text held = ProbeTargets();
        // Nobody can answer a silent run: what is held is replaced at the next restart.
        if (held.empty() || SilentRun) break;
        if (!AskAboutHeld(held)) {
            Run->cancelled = true;
            SetOutcome(RunOutcome::Cancelled);
            return false;
        }
    }
    Run->tag = RunTag();
    // The journal's own folder is made first; the journal names it all the same.
    std::vector<Text> folders;
    const Text& o = SetupVariables.o;
    NoteMissingFolders(o, folders);
    Text name = RunJournalName(o, SetupVariables.n);
    PlatError code = CreateDirectoryPath(o, nullptr, RecordCreatedFolder, &Run->made);
    if (code == 0) code = BeginJournal(Run->journal, name);
    if (!JournalWritten(code, name)) {
        SetOutcome(RunOutcome::RolledBack);
        return false;
    }
    Run->on = true;
    for (int32_t k = 0; k < SetupScript.FileCount; ++k)
        NoteMissingFolders(DeriveCopyPaths(SetupScript.FileTable[k], SetupState.SourceFolder).DestFolder, folders);
    std::vector<Text> later = LaterFiles(icons);
    for (const Text& file : later) NoteMissingFolders(FilePathPart(file), folders);
    JournalFolders(folders);
    // The later steps' files are kept now, while no copy's data waits to be
    // written: a kept copy is journalled only once it is whole, and the
    // journal's flush comes right after.
    for (const Text& file : later) JournalRewritten(file);
    if (!SetupScript.NoUninstallInfo) JournalEntry();
    for (Target& target : Run->targets) {
        if (target.how == How::Again) continue;
        if (target.how == How::New) {
            AddLine(JournalKind::New, target.path);
            continue;
        }
        target.aside = NextAside(target.path);
        // Written beside its target, the new file is the run's own until the restart.
        if (target.how == How::AtRestart)
            AddLine(JournalKind::New, target.aside);
        else
            AddLine(JournalKind::Aside, target.path, target.aside);
    }
    // Kept aside like a replaced file: put back by a rollback, deleted by the finish.
    for (const Text& path : drops) {
        Target target;
        target.path = path;
        target.aside = NextAside(path);
        target.how = How::Drop;
        AddLine(JournalKind::Aside, path, target.aside);
        Run->targets.push_back(target);
    }
    if (!JournalWritten(ProveJournal(Run->journal), name) || InstallFailed()) return false;
    for (const Target& target : Run->targets)
        if (target.how == How::Drop)
            ReportDropped(target.path, PlatMoveNoReplace(target.path.c_str(), target.aside.c_str()));
    return true;
}

bool RunKeepsAside() { return Run && Run->on; }

bool RunStopping() { return Run && (Run->cancelled || (Run->on && InstallFailed())); }

KeptTarget KeptTargetOf(const Text& target) {
    KeptTarget kept;
    size_t count = Run->targets.size();
    // The copy meets its targets in the plan's order; a search only when it does not.
    size_t at = Run->next < count && Run->targets[Run->next].path == target ? Run->next : count;
    for (size_t k = 0; at == count && k < count; ++k)
        if (Run->targets[k].path == target) at = k;
    if (at == count) return kept;
    Run->next = at + 1;
    const Target& planned = Run->targets[at];
    kept.planned = true;
    kept.again = planned.how == How::Again;
    kept.atRestart = planned.how == How::AtRestart;
    kept.writeAt = kept.atRestart ? planned.aside : target;
    if (planned.how == How::Aside) kept.aside = planned.aside;
    return kept;
}

bool AskAgainAboutHeld(const Text& target) {
    if (SilentRun || Run->cancelled) return false;
    if (AskAboutHeld(target)) return true;
    Run->cancelled = true;
    return false;
}

void RecordAtRestart(InstallRecord& record) {
    if (!RunKeepsAside()) return;
    for (const RecordItem& folder : Run->made.items) AddRecordItem(record, folder);
    for (const Target& target : Run->targets)
        if (target.how == How::AtRestart) AddRecordItem(record, RecordKind::Pending, target.path);
}

bool RunGoesOn() { return !RunStopping(); }

bool FinishRollbackRun() {
    if (!Run || !Run->on) return !Run || !Run->outcomeSet;
    RunJournal journal;
    Text failed;
    if (!ParseRunJournal(Run->journal.proven.view(), journal, &failed) && failed.empty()) failed = "?";
    bool rollBack = Run->cancelled || InstallFailed();
    if (rollBack && failed.empty()) CarryOutRollback(journal, &failed);
    if (!failed.empty()) {
        // The journal and its proof stay: the next start tries again.
        ReportRunFailure("Not put back, tried again at the next start: " + failed, 0);
        PlatClose(Run->journal.file);
        Run->journal.file = nullptr;
        Run->on = false;
        SetOutcome(RunOutcome::WithErrors);
        return false;
    }
    bool atRestart = false;
    for (const Target& target : Run->targets) atRestart = atRestart || target.how == How::AtRestart;
    if (!rollBack)
        for (const JournalLine& line : journal.lines) {
            if (line.kind != JournalKind::Aside) continue;
            PlatError code = PlatDeleteOwnFile(line.other.c_str());
            // A kept file still held (a program's image) goes at the next restart.
            if (code != 0 && code != kErrFileNotFound) PlatDeleteAtRestart(line.other.c_str());
        }
    EndJournal(Run->journal);
    Run->on = false;
    if (rollBack) SetOutcome(Run->cancelled ? RunOutcome::Cancelled : RunOutcome::RolledBack);
    else if (atRestart) SetOutcome(RunOutcome::AtRestart);
    return !rollBack;
}

Text RunEndLine(const Text& finalLine) {
    if (!Run || !Run->outcomeSet) return finalLine;
    switch (Run->outcome) {
    case RunOutcome::RolledBack: return kRolledBackLine;
    case RunOutcome::Cancelled: return kCancelledLine;
    // Anything that failed after the run finished (the program it starts) is told as usual.
    case RunOutcome::AtRestart: return InstallFailed() ? finalLine : Text(kAtRestartLine);
    default: return finalLine;
    }
}

RunOutcome LastRunOutcome() {
    if (Run && Run->outcomeSet) return Run->outcome;
    return InstallFailed() ? RunOutcome::WithErrors : RunOutcome::Completed;
}
