#include "uninstall/removal_run.h"

#include <cstdlib>

#include "install/copy_rules.h"
#include "install/record_time_rules.h"
#include "install/shortcut_rules.h"
#include "install/uninstall_data_digest.h"
#include "install/uninstall_log_format.h"
#include "install/whole_files.h"
#include "platform/platform.h"
#include "script/setup_variables.h"
#include "support/files.h"
#include "support/paths.h"
#include "support/registry.h"
#include "support/strings.h"
#include "uninstall/data_proof_rules.h"
#include "uninstall/shared_file_rules.h"
#include "uninstall/system_item_rules.h"
#include "state/ids_and_texts.h"

namespace {

constexpr uint32_t kErrDirNotEmpty = 145;

struct Run {
    const UninstallLogRecord& log;
    const RemovalReporter& reporter;
    RemovalFolders folders;
    RemovalOutcome outcome;
    FolderList candidates;
    Text keptPaths;  // "\n"-separated, so that a file two lines match is listed once
    const InstallRecord* record = nullptr;  // nullptr: the log alone says what goes
    InstallRecord left;                     // what a second run still has to remove
    bool othersInLogFolder = false;         // another product's log shares ~o and its uninstaller
    bool ownLater = false;                  // see RemoveInstallation
    NamedPaths elsewhere;                   // the files other installations' records name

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

    void DeleteOne(const Text& path) {
        if (PlatError code = PlatDeleteFile(path.c_str()))
            Failed(path, code);
        else
            Removed(path);
    }

    // A file that is already gone is no failure: the user may have removed it.
    void DeleteIfPresent(const Text& path) {
        if (IsExistingFile(path)) DeleteOne(path);
    }

    void Keep(const Text& path) {
        Text marked = "\n" + UpperText(path) + "\n";
        if (keptPaths.view().find(marked.view()) != std::string_view::npos) return;
        keptPaths += marked;
        ++outcome.kept;
        Line(RemovalLineKind::Kept, "Kept (changed after the installation): " + path);
    }

    void RemoveFileOrKeep(const Text& path, uint32_t writtenAt, bool ignoreTime) {
        if (!ignoreTime && IsChangedSinceInstall(writtenAt, log.writtenAt))
            Keep(path);
        else
            DeleteOne(path);
    }

    void StartProgramFirst(bool silent) {
        if (silent) return;
        Text program = ProgramToStartBeforeRemoval(log, folders);
        if (program.empty() || !IsExistingFile(program)) return;
        Line(RemovalLineKind::Step, "Starting " + program + " -u");
        uint32_t code = PlatRunAndWait(program.c_str(), "-u", FilePathPart(program).c_str());
        if (code) Failed(program, code);
    }

    void RemoveLineFiles(int32_t index, const FileEntry* exclusions, int32_t exclusionCount) {
        const LogFileLine& line = log.files[index];
        LineTarget target = TargetOfLine(line, folders);
        if (!target.refusal.empty()) {
            ++outcome.errors;
            Line(RemovalLineKind::Error, line.pattern + "=~" + line.letter + ": " + target.refusal);
            return;
        }
        AddFolderLevels(candidates, target.root, target.subFolder,
                        line.letter == 'a' && !IsSharedFolder(target.root, folders));
        bool companion = IsHelpCompanion(log, index);
        TSearchRec rec;
        for (uint32_t found = SearchFirst(target.searchPattern, kAttrDirectory, rec); found == 0;
             found = SearchNext(rec)) {
            Tick();
            if (IsSkippedItem(rec.SearchName, rec.SearchAttr)) continue;
            if (IsExcluded(exclusions, exclusionCount, target.subFolder, rec.SearchName)) continue;
            RemoveFileOrKeep(target.folder + rec.SearchName, static_cast<uint32_t>(rec.FindData.dosDateTime), companion);
        }
        SearchClose(rec);
    }

    void RemoveFiles() {
        Line(RemovalLineKind::Step, "Removing files...");
        FileEntry exclusions[kLogFileSlots];
        int32_t exclusionCount = ExclusionEntries(log, exclusions, kLogFileSlots);
        // The last line is the log itself, which goes at the very end.
        for (int32_t k = 0; k + 1 < log.fileCount; ++k)
            if (log.files[k].letter != 'e') RemoveLineFiles(k, exclusions, exclusionCount);
    }

    // The uninstaller comes with the package ("Vazararo.exe=~o"), which the log leaves out.
    bool RemoveUninstaller(const Text& ownPath) {
        Text installed = folders.o + kUninstallerFileName;
        if (CompareTextNoCase(installed, ownPath) == 0) return true;
        // The record names it when the install copied it; another log still needs it.
        if (record || othersInLogFolder) return false;
        TSearchRec rec;
        if (SearchFirst(installed, 0, rec) == 0)
            RemoveFileOrKeep(installed, static_cast<uint32_t>(rec.FindData.dosDateTime), false);
        SearchClose(rec);
        return false;
    }

    void RemoveShortcuts() {
        Line(RemovalLineKind::Step, "Removing shortcuts...");
        if (log.groupSection && log.iconCount > 0) {
            if (ReachesOutside(folders.group)) {
                ++outcome.errors;
                Line(RemovalLineKind::Error,
                     "~i=" + folders.group + ": the program group reaches outside the Programs folder");
            } else if (!folders.programs.empty()) {
                for (int32_t k = 0; k < log.iconCount; ++k) {
                    if (RefusedLinkName(log.icons[k].name)) continue;
                    GroupIconEntry icon;
                    icon.LinkFolder = folders.group;
                    icon.LinkName = log.icons[k].name;
                    DeleteIfPresent(GroupLinkFile(folders.programs, icon));
                }
                if (!folders.group.empty())
                    AddFolderLevels(candidates, folders.programs, WithTrailingBackslash(folders.group), false);
            }
        }
        for (int32_t k = 0; k < log.specialCount; ++k) {
            const LogSpecialLine& special = log.specials[k];
            Text folder = SpecialFolderPath(kSpecialIcons[SpecialIconSlot(special.letter)].folder);
            if (folder.empty() || RefusedLinkName(special.name)) continue;
            GroupIconEntry first;
            first.LinkName = special.name;
            DeleteIfPresent(SpecialLinkFile(folder, first));
        }
    }

    bool RefusedLinkName(const Text& name) {
        if (!ReachesOutside(name)) return false;
        ++outcome.errors;
        Line(RemovalLineKind::Error, name + ".lnk: the link reaches outside its folder");
        return true;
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
        // A folder that still holds something stays; that is no failure.
        else if (code != kErrDirNotEmpty && code != kErrFileNotFound && code != kErrPathNotFound)
            Failed(folder, code);
        return code == 0 || code == kErrFileNotFound || code == kErrPathNotFound;
    }

    void RemoveFolders() {
        Line(RemovalLineKind::Step, "Removing folders...");
        if (record) return RemoveRecordedFolders();
        SortDeepestFirst(candidates);
        for (int32_t k = 0; k < candidates.count; ++k) RemoveFolder(candidates.items[k]);
    }

    // The record's own path for an item, or empty (and an error line) for one it may not touch.
    Text Accepted(const RecordItem& item) {
        Text full;
        Text refusal = RecordItemRefusal(item, folders, &full);
        // A record line alone never reaches the machine's own files.
        if (refusal.empty() && (item.kind == RecordKind::File || item.kind == RecordKind::Backup) &&
            IsInSystemFolders(full, folders) && !NamedByALogLine(full, log, folders))
            refusal = "in the Windows or System folder, and no line of the log names it";
        if (refusal.empty()) return full;
        ++outcome.errors;
        Line(RemovalLineKind::Error, item.path + ": " + refusal);
        return Text();
    }

    void Leave(const RecordItem& item) { AddRecordItem(left, item.kind, item.path, item.size, item.time); }

    bool IsSharedUninstaller(const Text& path) const {
        return othersInLogFolder && CompareTextNoCase(path, CanonicalPath(folders.o + kUninstallerFileName)) == 0;
    }

    void RemoveRecordedFiles(const Text& ownPath) {
        Line(RemovalLineKind::Step, "Removing files...");
        Text own = CanonicalPath(ownPath);
        for (int32_t k = 0; k < record->count; ++k) {
            const RecordItem& item = record->items[k];
            if (item.kind != RecordKind::File && item.kind != RecordKind::Backup) continue;
            Text path = Accepted(item);
            // The running uninstaller goes last, and one that other logs still need stays.
            if (path.empty() || CompareTextNoCase(path, own) == 0 || IsSharedUninstaller(path)) continue;
            Tick();
            uint64_t size = 0;
            uint32_t time = 0;
            if (!IsExistingFile(path, &size, &time)) continue;  // the user may have removed it
            if (size != item.size || !RecordedTimeMatches(item.time, record->localTimes, PlatUtcDosTime(time))) {
                Keep(path);
                continue;
            }
            // The last installation to go removes it.
            if (IsNamedElsewhere(elsewhere, path)) {
                ++outcome.kept;
                Line(RemovalLineKind::Kept, "Kept (another installation still uses it): " + path);
                continue;
            }
            if (PlatError code = PlatDeleteFile(path.c_str())) {
                Failed(path, code);
                Leave(item);
            } else {
                Removed(path);
                if (UpperText(FileExtPart(path)) == ".HLP") RemoveHelpCompanions(path);
            }
        }
    }

    // The help viewer makes these beside a help file after the install, so no record names them.
    void RemoveHelpCompanions(const Text& help) {
        for (const char* ext : {".gid", ".FTS"}) {
            Text companion = ReplaceFileExt(help, ext);
            if (IsExistingFile(companion)) DeleteOne(companion);
        }
    }

    void RemoveRecordedShortcuts() {
        Line(RemovalLineKind::Step, "Removing shortcuts...");
        for (int32_t k = 0; k < record->count; ++k) {
            const RecordItem& item = record->items[k];
            if (item.kind != RecordKind::Shortcut) continue;
            Text path = Accepted(item);
            if (path.empty() || !IsExistingFile(path)) continue;
            if (PlatError code = PlatDeleteFile(path.c_str())) {
                Failed(path, code);
                Leave(item);
            } else {
                Removed(path);
            }
        }
    }

    void RemoveRecordedFolders() {
        int32_t* order = NewIndex(record->count);
        int32_t count = 0;
        FoldersDeepestFirst(*record, order, &count);
        for (int32_t k = 0; k < count; ++k) {
            const RecordItem& item = record->items[order[k]];
            Text path = Accepted(item);
            if (path.empty() || IsKeptFolder(path, folders)) continue;
            if (!RemoveFolder(WithTrailingBackslash(path))) Leave(item);
        }
        std::free(order);
    }

    // The log's folder and the ones the install made on the way to it held the
    // log until now; the running uninstaller's go with it at the restart.
    void RemoveFoldersAroundTheLog(const Text& ownPath, bool selfInstalled) {
        if (!record || left.count == 0) return;
        Text logFolder = CanonicalPath(folders.o);
        bool holdsOnlySelf = selfInstalled && HoldsOnly(folders.o, ownPath);
        for (int32_t k = 0; k < left.count; ++k) {
            const RecordItem& item = left.items[k];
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
    void RewriteRecord(const Text& logPath, const Text& recordPath) {
        for (int32_t k = 0; k < record->count; ++k)
            if (record->items[k].kind == RecordKind::Entry) Leave(record->items[k]);
        left.localTimes = record->localTimes;
        RecordTimesToUtc(left);
        if (PlatError code = WriteWholeFile(recordPath, InstallRecordText(left))) Failed(recordPath, code);
        Text key = EntryKeyToRemove(log);
        if (!key.empty() && !RegReadString(RegRoot::LocalMachine, key, "UninstallString").empty())
            if (PlatError code = StoreDataDigest(key, logPath, recordPath))
                Failed("HKEY_LOCAL_MACHINE\\" + key + "\\" + kDataDigestValue, code);
    }

    // Every record beside the log, and beside the uninstaller of every entry
    // of this engine: damaged ones name nothing. Another record can only keep
    // a file, never have one removed, so none needs proving.
    void FindOtherRecords(const Text& recordPath) {
        FolderList searched;
        searched.items[searched.count++] = FilePathPart(recordPath);
        char name[kPlatPathBytes];
        for (uint32_t k = 0; PlatRegSubKey(RegRoot::LocalMachine, WithoutTrailingBackslash(kUninstallKeyPrefix).c_str(), k, name) == 0; ++k) {
            Text folder = UninstallerFolderOfEntry(
                RegReadString(RegRoot::LocalMachine, Text(kUninstallKeyPrefix) + name, "UninstallString"));
            bool known = folder.empty() || searched.count == kFolderSlots;
            for (int32_t i = 0; i < searched.count && !known; ++i)
                known = CompareTextNoCase(CanonicalPath(searched.items[i]), CanonicalPath(folder)) == 0;
            if (!known) searched.items[searched.count++] = folder;
        }
        for (int32_t i = 0; i < searched.count; ++i) {
            TSearchRec rec;
            for (uint32_t found = SearchFirst(searched.items[i] + "*" + kRecordExtension, 0, rec); found == 0;
                 found = SearchNext(rec)) {
                Text path = searched.items[i] + rec.SearchName;
                if (UpperText(FileExtPart(path)) != UpperText(kRecordExtension) ||
                    CompareTextNoCase(CanonicalPath(path), CanonicalPath(recordPath)) == 0)
                    continue;
                Text content;
                InstallRecord other;
                if (ReadWholeFile(path, &content) == 0 && ParseInstallRecord(content.view(), other, nullptr))
                    AddNamedPaths(elsewhere, other);
            }
            SearchClose(rec);
        }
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

RegisteredFolders LookUpRegisteredFolders(const UninstallLogRecord& log) {
    if (log.u.empty()) return RegisteredFolders();
    SetupVariablesRecord v;
    v.b = log.b;
    v.u = log.u;
    UninstallLookup(v);
    return RegisteredFolders{v.p, v.v, v.c};
}

}  // namespace

Text ErrorLine(const Text& text) { return "ERROR: " + text; }

RemovalOutcome RemoveInstallation(const UninstallLogRecord& log, const Text& logPath, const SystemFolders& system,
                                  const Text& ownPath, const RemovalReporter& reporter, bool silent, bool ownLater) {
    Run run{log, reporter, ResolveFolders(log, system, LookUpRegisteredFolders(log)), RemovalOutcome(), FolderList(), Text()};
    run.ownLater = ownLater;
    Text recordPath = ReplaceFileExt(logPath, kRecordExtension);
    InstallRecord record;
    Text content, why;
    PlatError code = ReadWholeFile(recordPath, &content);
    if (code == 0 && !ParseInstallRecord(content.view(), record, &why)) {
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
    // Proven before the first deletion through these very bytes, which the
    // check at the start read too: a record swapped since is refused here.
    Text key = EntryKeyToRemove(log), stored = key.empty() ? Text() : RegReadString(RegRoot::LocalMachine, key, kDataDigestValue);
    if (!stored.empty()) {
        DataFacts facts;
        facts.entryExists = true;
        facts.stored = stored;
        facts.logDigest = log.bytesDigest;
        facts.recordExists = code == 0;
        facts.recordDigest = Sha256Text(content.view());
        Text refusal = DataProofRefusal(ProveData(facts), logPath, recordPath, key);
        if (!refusal.empty()) {
            ++run.outcome.errors;
            run.Line(RemovalLineKind::Error, refusal + "; nothing was removed");
            run.Line(RemovalLineKind::Step, ClosingLine(true));
            return run.outcome;
        }
    }
    if (code == 0) {
        run.record = &record;
        run.FindOtherRecords(recordPath);
    }
    run.othersInLogFolder = run.OtherLogsIn(FilePathPart(logPath), logPath);

    run.StartProgramFirst(silent);
    if (run.record)
        run.RemoveRecordedFiles(ownPath);
    else
        run.RemoveFiles();
    bool selfInstalled = run.RemoveUninstaller(ownPath) && !run.othersInLogFolder;
    if (run.record)
        run.RemoveRecordedShortcuts();
    else
        run.RemoveShortcuts();
    // Whatever failed so far, a second run has to find the entry and the log again.
    if (run.outcome.errors == 0) run.RemoveEntry();
    run.RemoveFolders();
    if (run.outcome.errors == 0)
        run.RemoveLogAndSelf(logPath, recordPath, ownPath, selfInstalled);
    else if (run.record)
        run.RewriteRecord(logPath, recordPath);
    run.Line(RemovalLineKind::Step, ClosingLine(run.outcome.errors > 0));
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
