#include "uninstall/removal_run.h"

#include "install/copy_rules.h"
#include "install/shortcut_rules.h"
#include "install/uninstall_log_format.h"
#include "platform/platform.h"
#include "script/setup_variables.h"
#include "support/files.h"
#include "support/paths.h"
#include "support/registry.h"
#include "support/strings.h"

namespace {

constexpr uint32_t kErrDirNotEmpty = 145;

struct Run {
    const UninstallLogRecord& log;
    const RemovalReporter& reporter;
    RemovalFolders folders;
    RemovalOutcome outcome;
    FolderList candidates;
    Text keptPaths;  // "\n"-separated, so that a file two lines match is listed once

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

    void StartProgramFirst() {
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

    void RemoveFolder(const Text& folder) {
        Text name = WithoutTrailingBackslash(folder);
        uint32_t code = PlatRemoveDirectory(name.c_str());
        if (code == 0) Removed(folder);
        // A folder that still holds something stays; that is no failure.
        else if (code != kErrDirNotEmpty && code != kErrFileNotFound && code != kErrPathNotFound)
            Failed(folder, code);
    }

    void RemoveFolders() {
        Line(RemovalLineKind::Step, "Removing folders...");
        SortDeepestFirst(candidates);
        for (int32_t k = 0; k < candidates.count; ++k) RemoveFolder(candidates.items[k]);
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

    void RemoveLogAndSelf(const Text& logPath, const Text& ownPath, bool selfInstalled) {
        DeleteIfPresent(logPath);
        bool ownFolderRemovable = !IsSharedFolder(folders.o, folders);
        if (selfInstalled) {
            uint32_t code = PlatDeleteAtRestart(ownPath.c_str());
            if (code) {
                Failed(ownPath, code);
                return;
            }
            ++outcome.removed;
            Line(RemovalLineKind::Removed, "Removed at the next restart: " + ownPath);
            if (ownFolderRemovable && HoldsOnly(folders.o, ownPath)) {
                Text folder = WithoutTrailingBackslash(folders.o);
                if (PlatDeleteAtRestart(folder.c_str()) == 0)
                    Line(RemovalLineKind::Removed, "Removed at the next restart: " + folders.o);
            }
        } else if (ownFolderRemovable) {
            RemoveFolder(folders.o);
        }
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
                                  const Text& ownPath, const RemovalReporter& reporter) {
    Run run{log, reporter, ResolveFolders(log, system, LookUpRegisteredFolders(log)), RemovalOutcome(), FolderList(), Text()};
    run.StartProgramFirst();
    run.RemoveFiles();
    bool selfInstalled = run.RemoveUninstaller(ownPath);
    run.RemoveShortcuts();
    run.RemoveEntry();
    run.RemoveFolders();
    run.RemoveLogAndSelf(logPath, ownPath, selfInstalled);
    run.Line(RemovalLineKind::Step, ClosingLine(run.outcome.errors > 0));
    return run.outcome;
}
