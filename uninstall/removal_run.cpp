#include "uninstall/removal_run.h"

#include <cstdlib>

#include "install/record_times.h"
#include "install/uninstall_data_digest.h"
#include "install/whole_files.h"
#include "platform/platform.h"
#include "script/install_mode_rules.h"
#include "script/setup_variables.h"
#include "state/ids_and_texts.h"
#include "support/files.h"
#include "support/paths.h"
#include "support/registry.h"
#include "support/sha256.h"
#include "support/strings.h"
#include "uninstall/data_proof_rules.h"
#include "uninstall/removal_plan.h"
#include "uninstall_data/install_record.h"

namespace {

struct Run {
    const UninstallLogRecord& log;
    const RemovalReporter& reporter;
    RemovalFolders folders;
    RemovalOutcome outcome{};
    InstallRecord left{};              // what a second run still has to remove
    bool othersInLogFolder = false;  // another product's log shares ~o and its uninstaller
    bool ownLater = false;           // see RemoveInstallation
    NamedPaths elsewhere;            // the files other installations' records name
    int32_t modeBits = 0;            // the record's: kept by a record of what is left
    bool leftStamps = false;         // see PlanContext
    Text renames{};                  // see PlanContext
    bool renamesRead = false;
    std::vector<Text> restartPaths{};  // the files and folders deleted at the restart, as planned

    void Line(RemovalLineKind kind, const Text& text) {
        outcome.report += (kind == RemovalLineKind::Error ? ErrorLine(text) : text) + "\r\n";
        if (reporter.line) reporter.line(kind, text);
    }
    void Tick() {
        if (reporter.tick) reporter.tick();
    }

    static Text Reason(uint32_t code) {
        char text[256];
        PlatErrorText(code, text, sizeof text);
        return text;
    }

    void Failed(const Text& what, uint32_t code) {
        ++outcome.errors;
        Line(RemovalLineKind::Error, what + ": " + Reason(code));
    }

    void Removed(const Text& what) {
        ++outcome.removed;
        Line(RemovalLineKind::Removed, "Removed " + what);
    }

    void Keep(const PlanItem& item) {
        ++outcome.kept;
        Line(RemovalLineKind::Kept, "Kept (changed after the installation): " + item.path);
    }

    // Nothing failed and nothing the install wrote was kept: the installation is gone.
    bool Complete() const { return outcome.errors == 0 && outcome.kept == 0; }

    void Leave(const PlanItem& item) {
        if (item.recorded) AddRecordItem(left, *item.recorded);
    }

    // A refused item stays in the record: a later run must not report success while it remains.
    void Refuse(const PlanItem& item) {
        ++outcome.errors;
        Line(RemovalLineKind::Error, item.error);
        Leave(item);
    }

    // False when the file is still there.
    bool DeleteOne(const Text& path) {
        PlatError code = PlatDeleteFile(path.c_str());
        if (code)
            Failed(path, code);
        else
            Removed(path);
        return code == 0;
    }

    // A file that is already gone is no failure: the user may have removed it.
    void DeleteIfPresent(const Text& path) {
        if (IsExistingFile(path)) DeleteOne(path);
    }

    void StartProgramFirst(bool silent) {
        if (silent) return;
        Text program = ProgramToStartBeforeRemoval(log, folders);
        if (program.empty() || !IsExistingFile(program)) return;
        Line(RemovalLineKind::Step, "Starting " + program + " -u");
        uint32_t code = PlatRunAndWait(program.c_str(), "-u", FilePathPart(program).c_str());
        if (code) Failed(program, code);
    }

    // The help viewer makes these beside a help file after the install, so no record names them.
    void RemoveHelpCompanions(const Text& help) {
        for (const char* ext : {".gid", ".FTS"}) {
            Text companion = ReplaceFileExt(help, ext);
            if (IsExistingFile(companion)) DeleteOne(companion);
        }
    }

    void RemoveFile(const PlanItem& item) {
        switch (item.step) {
        case PlanStep::Refuse: return Refuse(item);
        case PlanStep::Keep:
            // What the install wrote stays known while it stays on the disk.
            Keep(item);
            return Leave(item);
        case PlanStep::HandOver: {
            // The last one may find this build there, which is no change by the user. As it is
            // now: a first record's time is a local one.
            uint64_t size = 0;
            uint32_t time = 0;
            IsExistingFile(item.path, &size, &time);
            if (PlatError code = RegWriteString(RegRoot::LocalMachine, kSharedFilesKey, item.path,
                                                FileStampText(size, PlatUtcDosTime(time))))
                Failed("HKEY_LOCAL_MACHINE\\" + Text(kSharedFilesKey) + "\\" + item.path, code);
        }
            [[fallthrough]];
        case PlanStep::Shared:
            // Not this installation's to keep: the last one that names it removes it.
            return Line(RemovalLineKind::Kept, "Kept (another installation still uses it): " + item.path);
        case PlanStep::AtRestart: DeleteAtRestart(item); return;
        case PlanStep::Delete: break;
        }
        if (!DeleteOne(item.path)) return Leave(item);
        if (item.helpCompanions) RemoveHelpCompanions(item.path);
        if (leftStamps && item.recorded) PlatRegDeleteValue(RegRoot::LocalMachine, kSharedFilesKey, item.path.c_str());
    }

    // Its new version is renamed onto it at the restart; the deletion, asked
    // for later, follows that rename. The folders holding it go after it.
    bool DeleteAtRestart(const PlanItem& item) {
        if (PlatError code = ScheduleDeletion(item.path)) {
            Failed(item.path, code);
            Leave(item);
            return false;
        }
        restartPaths.push_back(item.path);
        return true;
    }

    // A folder that still holds a file going at the restart goes after it,
    // also when an earlier removal (another product's, in a shared folder)
    // left that file to the restart.
    bool FolderAtRestart(const PlanItem& folder) {
        Text canonical = CanonicalPath(folder.path);
        for (const Text& path : restartPaths)
            if (IsAtOrBelow(path, canonical)) return DeleteAtRestart(folder);
        ReadRenames();
        return DeletionWaitsBelow(renames.view(), folder.path) && DeleteAtRestart(folder);
    }

    void RemoveFiles(const RemovalPlan& plan) {
        Line(RemovalLineKind::Step, "Removing files...");
        for (const PlanItem& item : plan.files) {
            if (item.step != PlanStep::Refuse) Tick();
            RemoveFile(item);
        }
    }

    void RemoveShortcuts(const RemovalPlan& plan) {
        Line(RemovalLineKind::Step, "Removing shortcuts...");
        for (const PlanItem& item : plan.shortcuts) RemoveFile(item);
    }

    void RemoveEntry() {
        Line(RemovalLineKind::Step, "Removing the uninstall entry...");
        Text key = EntryKeyToRemove(log);
        if (key.empty()) {
            ++outcome.errors;
            Line(RemovalLineKind::Error, UninstallEntryName(log.n, log.u) + ": not an uninstall entry's name");
            return;
        }
        uint32_t code = PlatRegDeleteKey(RegRoot::LocalMachine, key.c_str());
        if (code == 0)
            Removed("HKEY_LOCAL_MACHINE\\" + key);
        else if (code != kErrFileNotFound)
            Failed("HKEY_LOCAL_MACHINE\\" + key, code);
    }

    // False when the folder is still there.
    bool RemoveFolder(const Text& folder) {
        // Never a folder the system keeps, even when empty (a program group named StartUp).
        if (IsKeptFolder(folder, folders)) return false;
        Text name = WithoutTrailingBackslash(folder);
        uint32_t code = PlatRemoveDirectory(name.c_str());
        if (code == 0) Removed(folder);
        // A folder that still holds something stays; that is no failure, nor is
        // a file that took the name of a recorded folder.
        else if (code != kErrDirNotEmpty && code != kErrDirectoryName && code != kErrFileNotFound &&
                 code != kErrPathNotFound)
            Failed(folder, code);
        return code == 0 || code == kErrFileNotFound || code == kErrPathNotFound;
    }

    void RemoveFolders(const RemovalPlan& plan) {
        Line(RemovalLineKind::Step, "Removing folders...");
        for (const PlanItem& item : plan.folders) {
            if (item.step == PlanStep::Refuse)
                Refuse(item);
            else if (!RemoveFolder(item.path) && !FolderAtRestart(item))
                Leave(item);
        }
    }

    // The log's folder and the ones the install made on the way to it held the
    // log until now; the running uninstaller's go with it at the restart.
    void RemoveFoldersAroundTheLog(const Text& ownPath, bool selfInstalled) {
        if (left.items.empty()) return;
        Text logFolder = CanonicalPath(folders.o);
        bool holdsOnlySelf = selfInstalled && HoldsOnly(folders.o, ownPath);
        for (const RecordItem& item : left.items) {
            Text path = CanonicalPath(item.path);
            if (item.kind != RecordKind::Folder || path.empty() || IsKeptFolder(path, folders)) continue;
            if (!IsAtOrBelow(logFolder, path)) continue;
            if (!selfInstalled) {
                if (CompareTextNoCase(path, logFolder) != 0) RemoveFolder(WithTrailingBackslash(path));
            } else if (holdsOnlySelf && CompareTextNoCase(path, logFolder) != 0) {
                RemoveOwn(WithTrailingBackslash(path));
            }
        }
    }

    // A second run finds what is left; an empty one would mean nothing is.
    // Written in the second version, and proven again by the entry's digest.
    void RewriteRecord(const RemovalPlan& plan, bool localTimes, const Text& recordPath) {
        left.modeBits = modeBits;
        for (const RecordItem* entry : plan.alwaysLeft) AddRecordItem(left, *entry);
        left.localTimes = localTimes;
        RecordTimesToUtc(left);
        Text text = InstallRecordText(left);
        if (PlatError code = WriteWholeFile(recordPath, text)) return Failed(recordPath, code);
        Text key = EntryKeyToRemove(log);
        // The log as it was proven and read, the record as written: nothing read back from ~o.
        if (!key.empty() && !RegReadString(RegRoot::LocalMachine, key, "UninstallString").empty())
            if (PlatError code = StoreDataDigest(key, log.bytesDigest, text.view()))
                Failed("HKEY_LOCAL_MACHINE\\" + key + "\\" + kDataDigestValue, code);
    }

    // Every record beside the log, and beside the uninstaller of every entry
    // of this engine: damaged ones name nothing. Another record's naming a
    // file only keeps it, which needs no proof; the size and time it gives
    // count (a file another installation wrote is no change by the user) only
    // for a record whose digest one of those entries holds.
    void FindOtherRecords(const Text& recordPath) {
        std::vector<Text> searched{FilePathPart(recordPath)};
        Text digests;
        char name[kPlatPathBytes];
        Text uninstallKeys = WithoutTrailingBackslash(kUninstallKeyPrefix);
        for (uint32_t k = 0; PlatRegSubKey(RegRoot::LocalMachine, uninstallKeys.c_str(), k, name) == 0; ++k) {
            Text key = Text(kUninstallKeyPrefix) + name;
            Text folder = UninstallerFolderOfEntry(RegReadString(RegRoot::LocalMachine, key, "UninstallString"));
            Text stored = folder.empty() ? Text() : RegReadString(RegRoot::LocalMachine, key, kDataDigestValue);
            if (!RecordDigestOf(stored).empty()) digests += " " + RecordDigestOf(stored) + " ";
            bool known = folder.empty();
            for (const Text& s : searched) known = known || CompareTextNoCase(CanonicalPath(s), CanonicalPath(folder)) == 0;
            if (!known) searched.push_back(folder);
        }
        for (const Text& folder : searched) {
            TSearchRec rec;
            for (uint32_t found = SearchFirst(folder + "*" + kRecordExtension, 0, rec); found == 0;
                 found = SearchNext(rec)) {
                Text path = folder + rec.SearchName;
                if (UpperText(FileExtPart(path)) != UpperText(kRecordExtension) ||
                    CompareTextNoCase(CanonicalPath(path), CanonicalPath(recordPath)) == 0)
                    continue;
                Text content;
                InstallRecord other;
                if (ReadWholeFile(path, &content) == 0 && ParseInstallRecord(content.view(), other, nullptr))
                    AddNamedPaths(elsewhere, other, IsProven(digests, content));
            }
            SearchClose(rec);
        }
    }

    // digests: the records' halves of the entries' values, " <digest> " each.
    static bool IsProven(const Text& digests, const Text& content) {
        Text digest = " " + Sha256Text(content.view()) + " ";
        for (size_t at = 0; at + digest.size() <= digests.size(); ++at)
            if (std::string_view(digests.data() + at, digest.size()) == digest.view()) return true;
        return false;
    }

    // Only for a record with pending lines: the value may be long.
    bool ReadWaitingRenames(const InstallRecord& record) {
        bool pending = false;
        for (const RecordItem& item : record.items) pending = pending || item.kind == RecordKind::Pending;
        if (!pending) return false;
        ReadRenames();
        return !renames.empty();
    }

    void ReadRenames() {
        if (renamesRead) return;
        renamesRead = true;
        constexpr uint32_t kRoom = 1u << 20;
        char* data = static_cast<char*>(std::calloc(kRoom, 1));
        if (data && PlatRegQuery(RegRoot::LocalMachine, kSessionManagerKey, kPendingRenamesValue, data, kRoom) == 0) {
            // Its strings are "\0"-separated: the last one ends where the zeroed room begins.
            uint32_t size = kRoom - 1;
            while (size > 0 && data[size - 1] == '\0') --size;
            renames = Text(data, size);
        }
        std::free(data);
    }

    // The record's bytes this run removes by against the entry's digest, when
    // it holds one: the check at the start read the file before, and a record
    // swapped since is refused here, before the first deletion.
    Text RecordRefusal(const Text& logPath, const Text& recordPath, bool recordExists, const Text& content) {
        Text key = EntryKeyToRemove(log);
        DataFacts facts;
        facts.entryExists = true;
        facts.stored = key.empty() ? Text() : RegReadString(RegRoot::LocalMachine, key, kDataDigestValue);
        if (facts.stored.empty()) return Text();
        facts.logDigest = log.bytesDigest;
        facts.recordExists = recordExists;
        facts.recordDigest = Sha256Text(content.view());
        return DataProofRefusal(ProveData(facts), logPath, recordPath, key);
    }

    bool OtherLogsIn(const Text& folder, const Text& logPath) {
        TSearchRec rec;
        bool other = false;
        for (uint32_t found = SearchFirst(folder + "*" + kLogExtension, 0, rec); found == 0 && !other;
             found = SearchNext(rec))
            other = UpperText(FileExtPart(rec.SearchName)) == UpperText(kLogExtension) &&
                    CompareTextNoCase(folder + rec.SearchName, logPath) != 0 &&
                    CompareTextNoCase(rec.SearchName, FileNamePart(logPath)) != 0;
        SearchClose(rec);
        return other;
    }

    // The uninstaller's file (path a file) or a folder that held only it (path
    // ending in "\"): a running program's file cannot be deleted before it ends.
    PlatError RemoveOwn(const Text& path) {
        if (ownLater) {
            outcome.afterOwnEnd += path + "\n";
            Removed(path);
            return 0;
        }
        return ScheduleDeletion(path);
    }

    // A file, or a folder ending in "\\", deleted at the next restart.
    PlatError ScheduleDeletion(const Text& path) {
        PlatError code = PlatDeleteAtRestart(WithoutTrailingBackslash(path).c_str());
        if (code == 0) {
            ++outcome.removed;
            ++outcome.atRestart;
            Line(RemovalLineKind::Removed, "Removed at the next restart: " + path);
        }
        return code;
    }

    // Only the running uninstaller is left in its folder, or nothing at all.
    bool HoldsOnly(const Text& folder, const Text& ownPath) {
        TSearchRec rec;
        bool other = false;
        for (uint32_t found = SearchFirst(folder + "*.*", kAttrDirectory | kAttrHidden | kAttrSystem, rec);
             found == 0 && !other; found = SearchNext(rec)) {
            if (rec.SearchName == "." || rec.SearchName == "..") continue;
            other = CompareTextNoCase(folder + rec.SearchName, ownPath) != 0;
        }
        SearchClose(rec);
        return !other;
    }

    void RemoveLogAndSelf(const Text& logPath, const Text& recordPath, const Text& ownPath, bool selfInstalled) {
        DeleteIfPresent(logPath);
        DeleteIfPresent(recordPath);
        if (othersInLogFolder) return;
        bool ownFolderRemovable = !IsSharedFolder(folders.o, folders);
        if (selfInstalled) {
            if (PlatError code = RemoveOwn(ownPath)) {
                Failed(ownPath, code);
                return;
            }
            if (ownFolderRemovable && HoldsOnly(folders.o, ownPath)) RemoveOwn(folders.o);
        } else if (ownFolderRemovable) {
            RemoveFolder(folders.o);
        }
        RemoveFoldersAroundTheLog(ownPath, selfInstalled);
    }
};

RegisteredFolders LookUpRegisteredFolders(const UninstallLogRecord& log, int32_t modeBits) {
    SetupVariablesRecord v;
    CommonFilesLookup(v, modeBits ? InstallMode::Auto : InstallMode::Legacy);
    if (!log.u.empty()) {
        v.b = log.b;
        v.u = log.u;
        UninstallLookup(v);
    }
    return RegisteredFolders{v.p, v.v, v.c, v.k};
}

}  // namespace

Text ErrorLine(const Text& text) { return "ERROR: " + text; }

RemovalOutcome RemoveInstallation(const UninstallLogRecord& log, const Text& logPath, const SystemFolders& system,
                                  const Text& ownPath, const RemovalReporter& reporter, bool silent, bool ownLater) {
    Text recordPath = ReplaceFileExt(logPath, kRecordExtension);
    InstallRecord record;
    Text content, why;
    PlatError code = ReadWholeFile(recordPath, &content);
    bool damaged = code == 0 && !ParseInstallRecord(content.view(), record, &why);
    // Everything from here on reads and removes in the views the installation was written in.
    SystemFolders inView = system;
    PlatUseNativeView(record.modeBits == 64);
    if (record.modeBits == 64) AddKeptFolders(inView);
    Run run{log, reporter, ResolveFolders(log, inView, LookUpRegisteredFolders(log, record.modeBits))};
    run.ownLater = ownLater;
    run.modeBits = record.modeBits;
    if (damaged) {
        // Without knowing what the install wrote, nothing is safe to remove.
        ++run.outcome.errors;
        run.Line(RemovalLineKind::Error, "the install record " + recordPath + " is damaged (" + why +
                                             "); nothing was removed");
        run.Line(RemovalLineKind::Step, ClosingLine(true));
        return run.outcome;
    }
    if (code != 0 && code != kErrFileNotFound && code != kErrPathNotFound) {
        run.Failed(recordPath, code);
        run.Line(RemovalLineKind::Step, ClosingLine(true));
        return run.outcome;
    }
    Text refusal = run.RecordRefusal(logPath, recordPath, code == 0, content);
    if (!refusal.empty()) {
        ++run.outcome.errors;
        run.Line(RemovalLineKind::Error, refusal + "; nothing was removed");
        run.Line(RemovalLineKind::Step, ClosingLine(true));
        return run.outcome;
    }
    run.othersInLogFolder = run.OtherLogsIn(FilePathPart(logPath), logPath);
    AddRecordedDestinations(run.folders, record);
    if (code == 0) run.FindOtherRecords(recordPath);

    // The program started first may tidy up its own files: the plan looks at the disk after it.
    run.StartProgramFirst(silent);
    PlanContext context{run.folders, ownPath, run.othersInLogFolder, reporter.tick, &log, &run.elsewhere};
    run.leftStamps = PlatRegKeyExists(RegRoot::LocalMachine, kSharedFilesKey);
    context.leftStamps = run.leftStamps;
    if (run.ReadWaitingRenames(record)) context.renames = &run.renames;
    RemovalPlan plan = code == 0 ? PlanFromRecord(record, context) : PlanFromLog(log, context);
    run.RemoveFiles(plan);
    bool selfInstalled =
        CompareTextNoCase(run.folders.o + kUninstallerFileName, ownPath) == 0 && !run.othersInLogFolder;
    run.RemoveShortcuts(plan);
    // Whatever failed or was kept so far, a second run has to find the entry and the log again.
    if (run.Complete()) run.RemoveEntry();
    run.RemoveFolders(plan);
    if (run.Complete())
        run.RemoveLogAndSelf(logPath, recordPath, ownPath, selfInstalled);
    else if (plan.fromRecord)
        run.RewriteRecord(plan, record.localTimes, recordPath);
    run.Line(RemovalLineKind::Step, ClosingLine(run.outcome.errors > 0, run.outcome.kept > 0));
    return run.outcome;
}

void AddKeptFolders(SystemFolders& system) {
    static const char kCurrentVersionKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
    system.startup = SpecialFolderPath(kCsidlStartup);
    system.desktop = SpecialFolderPath(kCsidlDesktop);
    system.startMenu = SpecialFolderPath(kCsidlStartMenu);
    system.programFiles = RegReadString(RegRoot::LocalMachine, kCurrentVersionKey, "ProgramFilesDir");
    system.commonFiles = RegReadString(RegRoot::LocalMachine, kCurrentVersionKey, "CommonFilesDir");
}
