#include "install/copy_files.h"

#include <cstdlib>

#include "install/copy_plan.h"
#include "install/copy_rules.h"
#include "install/payload_reader.h"
#include "install/progress.h"
#include "install/rollback_run.h"
#include "install/run_failures.h"
#include "platform/platform.h"
#include "script/setup_script.h"
#include "state/setup_state.h"
#include "support/files.h"
#include "support/strings.h"
#include "uninstall_data/install_record.h"

namespace {

// Names of a destination's folder that a copy may be written under before
// they are all taken by files that are not ours.
constexpr int32_t kTempNameTries = 100;

// The payload this run installs from, when the program carries one; open
// for one run. On the heap: as a global, its initial values would take its
// size in Setup.exe's file.
PayloadReader* Payload = nullptr;

struct CopyRun {
    uint64_t done;     // bytes of the finished steps
    uint64_t written;  // bytes of the package's files now in place
    InstallRecord* record;  // nullptr: nothing is recorded
};

const PayloadToc* PayloadTable() { return Payload ? &Payload->toc : nullptr; }

void AddSize(const CopyStep& step, void* context) {
    if (step.kind == CopyStepKind::Copy || step.kind == CopyStepKind::BackUp)
        *static_cast<uint64_t*>(context) += step.size;
}

void OnBytes(uint64_t copied, void* context) { ReportCopyBytes(static_cast<CopyRun*>(context)->done + copied); }

struct Extraction {
    PlatFile file;
    uint64_t written;
    CopyRun* run;
};

PlatError WriteDecoded(const void* data, size_t size, void* context) {
    Extraction& x = *static_cast<Extraction*>(context);
    if (PlatError code = PlatWrite(x.file, data, size)) return code;
    x.written += size;
    OnBytes(x.written, x.run);
    return 0;
}

// The package file decoded straight into a new file, with the times and
// attributes a copy of the loose file would carry; on any failure, the bytes
// checked too, the file made here is removed again.
PlatError ExtractNewFile(const CopyStep& step, const Text& to, CopyRun& run) {
    const PayloadItem& item = Payload->toc.items[step.item];
    Extraction x{nullptr, 0, &run};
    if (PlatError code = PlatCreateNew(to.c_str(), &x.file)) return code;
    PlatError code = ExtractPayloadItem(*Payload, static_cast<uint32_t>(step.item), WriteDecoded, &x);
    if (code == 0) code = PlatSetWriteTime(x.file, item.writeTime);
    PlatClose(x.file);
    const uint32_t kept = item.attributes & (kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive);
    if (code == 0 && kept != 0 && kept != kAttrArchive) code = PlatSetFileAttributes(to.c_str(), kept);
    if (code != 0) PlatDeleteOwnFile(to.c_str());
    return code;
}

PlatError MakeNewFile(const CopyStep& step, const Text& to, CopyRun& run) {
    if (step.item >= 0) return ExtractNewFile(step, to, run);
    return PlatCopyNewFile(step.from.c_str(), to.c_str(), step.size, OnBytes, &run);
}

// An existing destination is touched only by the last move: a copy that fails
// leaves it as it was, and leaves no partial file of ours behind.
PlatError CopyThenMove(const CopyStep& step, CopyRun& run) {
    const Text& to = step.to;
    // A read-only file stays, as a plain copy over it always refused (so does
    // Windows' rename; Wine's would replace it).
    uint32_t attributes;
    if (PlatGetFileAttributes(to.c_str(), &attributes) == 0 && (attributes & kAttrReadOnly)) return kErrAccessDenied;
    for (int32_t n = 0; n < kTempNameTries; ++n) {
        Text temp = TempCopyName(to, n);
        PlatError code = MakeNewFile(step, temp, run);
        if (code == kErrFileExists || code == kErrAlreadyExists) continue;
        if (code != 0) return code;
        code = PlatMoveReplace(temp.c_str(), to.c_str());
        if (code != 0) PlatDeleteOwnFile(temp.c_str());
        return code;
    }
    return kErrFileExists;
}

// A run that can be rolled back moves what it replaces aside (a rename, no
// copy) and writes the new file where the plan says: in place, or beside a
// held target that it then replaces at the next restart.
PlatError CopyKeepingAside(const CopyStep& step, CopyRun& run) {
    KeptTarget kept = KeptTargetOf(step.to);
    if (!kept.planned) return kErrAlreadyExists;
    if (kept.again) return CopyThenMove(step, run);
    if (!kept.aside.empty()) {
        uint32_t attributes;
        // A folder standing at the target is the user's, never the run's to move.
        if (PlatGetFileAttributes(step.to.c_str(), &attributes) == 0 &&
            (attributes & (kAttrReadOnly | kAttrDirectory)))
            return kErrAccessDenied;
        PlatError code;
        while ((code = PlatMoveNoReplace(step.to.c_str(), kept.aside.c_str())) == kErrSharingViolation &&
               AskAgainAboutHeld(step.to)) {
        }
        if (code != 0) return code;
    }
    PlatError code = MakeNewFile(step, kept.writeAt, run);
    if (code == 0 && kept.atRestart) code = PlatReplaceAtRestart(kept.writeAt.c_str(), step.to.c_str());
    return code;
}

// A destination that is not there yet is written in place, never over a file
// that appears meanwhile; a failed copy removes only what it made.
PlatError CopyInPlace(const CopyStep& step, CopyRun& run) {
    if (RunKeepsAside()) return CopyKeepingAside(step, run);
    PlatError code = MakeNewFile(step, step.to, run);
    if (code != kErrFileExists && code != kErrAlreadyExists) return code;
    return CopyThenMove(step, run);
}

void Perform(const CopyStep& step, void* context) {
    // What a run that will be rolled back would still copy is only undone again.
    if (RunStopping()) return;
    CopyRun& run = *static_cast<CopyRun*>(context);
    const char* verb = step.kind == CopyStepKind::BackUp ? "Cannot back up " : "Cannot copy ";
    switch (step.kind) {
    case CopyStepKind::Missing: ReportRunFailure("Cannot copy " + step.from, step.code); return;
    case CopyStepKind::Copy:
    case CopyStepKind::BackUp:
        if (PlatError code = CopyInPlace(step, run))
            ReportRunFailure(Text(verb) + step.from + " to " + step.to, code);
        else {
            if (step.kind == CopyStepKind::Copy) run.written += step.size;
            if (run.record)
                AddRecordItem(*run.record, step.kind == CopyStepKind::BackUp ? RecordKind::Backup : RecordKind::File,
                              step.to, step.size, PlatUtcDosTime(step.time));
        }
        run.done += step.size;
        ReportCopyBytes(run.done);
        break;
    case CopyStepKind::Passed: break;
    }
    ReportProgress(kProgressTick);
}

}  // namespace

void WalkProgramFiles(CopyStepSink sink, void* context) {
    WalkCopySteps(SetupScript.FileTable, SetupScript.FileCount, SetupState.SourceFolder, sink, context,
                  PayloadTable());
}

uint64_t BytesToCopy() {
    uint64_t total = 0;
    WalkProgramFiles(AddSize, &total);
    return total;
}

uint64_t CopyProgramFiles(InstallRecord* record) {
    const FileEntry* table = SetupScript.FileTable;
    int32_t count = SetupScript.FileCount;
    Text lastFailed;
    for (int32_t k = 0; k < count; ++k) {
        Text failed;
        uint32_t code = CreateDirectoryPath(DeriveCopyPaths(table[k], SetupState.SourceFolder).DestFolder, &failed,
                                            record ? RecordCreatedFolder : nullptr, record);
        // Entries that share a folder would otherwise repeat its line.
        if (code != 0 && !(failed == lastFailed)) ReportFolderFailure(failed, code);
        if (code != 0) lastFailed = failed;
    }

    if (SetupScript.FilesDropped > 0)
        ReportRunFailure(IntToText(SetupScript.FilesDropped) + " [Files] lines beyond the first 51 were not installed",
                         0);

    ReportCopyTotal(BytesToCopy());
    CopyRun run{0, 0, record};
    // A large file is copied on a helper thread, as a payload's blocks are
    // decoded on two: below the real-time class (PlatBeginBulkWork says why).
    PlatBeginBulkWork();
    WalkCopySteps(table, count, SetupState.SourceFolder, Perform, &run, PayloadTable());
    PlatEndBulkWork();
    ReportCopyBytes(run.done, true);
    return run.written;
}

bool OpenPackagePayload(const Text& program, uint32_t offset) {
    ClosePackagePayload();
    uint64_t size = 0;
    TocProblem problem = TocProblem::Damaged;
    // OpenPayload sets what a zeroed record does not have.
    PayloadReader* reader = static_cast<PayloadReader*>(std::calloc(1, sizeof(PayloadReader)));
    PlatError code = !reader                         ? PlatError{kErrNoMemory}
                     : IsExistingFile(program, &size) ? OpenPayload(program.c_str(), offset, size, *reader, &problem)
                                                      : PlatError{kErrFileNotFound};
    if (code == 0) {
        Payload = reader;
        return true;
    }
    if (reader) ClosePayload(*reader);
    std::free(reader);
    ReportRunFailure("The package in " + program +
                         (code == kErrCutShort ? " is cut short; nothing was installed"
                                               : " is damaged; nothing was installed"),
                     code);
    return false;
}

void ClosePackagePayload() {
    if (!Payload) return;
    ClosePayload(*Payload);
    std::free(Payload);
    Payload = nullptr;
}
