/*
 * Builds the removal plan from one of two sources. PlanFromRecord walks the record's items three
 * times: files, then shortcuts, then folders. It checks each item through Accepted and picks each
 * file's step from its facts. PlanFromLog runs LogPlanner's stages in a fixed order, because Files
 * and Shortcuts fill the candidate folders that Folders sorts last. Both drop repeated file paths
 * once the files are gathered and put folders deepest first, so a folder comes after what lies
 * inside it.
 */
#include "uninstall/removal_plan.h"

#include <algorithm>

#include "install/copy_rules.h"
#include "install/shortcut_rules.h"
#include "support/files.h"
#include "support/index_sort.h"
#include "support/paths.h"
#include "support/registry.h"
#include "support/strings.h"
#include "uninstall/system_item_rules.h"
#include "uninstall_data/log_format.h"
#include "uninstall_data/record_time_rules.h"

namespace {

PlanItem Refused(const Text& error) {
    PlanItem item;
    item.step = PlanStep::Refuse;
    item.error = error;
    return item;
}

PlanItem Step(PlanStep step, const Text& path, const RecordItem* recorded = nullptr) {
    PlanItem item;
    item.step = step;
    item.path = path;
    item.recorded = recorded;
    return item;
}

// Key for finding repeats: the upper-cased path and its hash, so the sort compares the cheap hash
// before the text.
struct PathKey {
    uint32_t hash;
    Text upper;
};

// The hash first, then the name, then the list's own order: the first of equal names leads.
bool KeyBefore(int32_t a, int32_t b, const void* context) {
    const PathKey* keys = static_cast<const PathKey*>(context);
    if (keys[a].hash != keys[b].hash) return keys[a].hash < keys[b].hash;
    int c = keys[a].upper.view().compare(keys[b].upper.view());
    return c != 0 ? c < 0 : a < b;
}

// A file two lines (or two spellings) name is looked at once: the first time.
void DropRepeatedFiles(std::vector<PlanItem>& items) {
    // Refused items keep an empty key and are never put in the order, so they are never dropped.
    std::vector<PathKey> keys(items.size());
    std::vector<int32_t> order;
    for (size_t k = 0; k < items.size(); ++k) {
        if (items[k].step == PlanStep::Refuse) continue;
        keys[k].upper = UpperText(items[k].path);
        uint32_t h = 2166136261u;
        // 32-bit FNV-1a over the upper-cased bytes.
        for (size_t i = 0; i < keys[k].upper.size(); ++i) h = (h ^ static_cast<unsigned char>(keys[k].upper[i])) * 16777619u;
        keys[k].hash = h;
        order.push_back(static_cast<int32_t>(k));
    }
    SortIndices(order.data(), order.size(), KeyBefore, keys.data());
    std::vector<bool> repeated(items.size(), false);
    // After the sort, equal paths sit side by side with the smallest index first. Every later one
    // is therefore marked, and the first occurrence survives.
    for (size_t k = 1; k < order.size(); ++k) {
        const PathKey& here = keys[static_cast<size_t>(order[k])];
        const PathKey& before = keys[static_cast<size_t>(order[k - 1])];
        if (here.hash == before.hash && here.upper == before.upper) repeated[static_cast<size_t>(order[k])] = true;
    }
    size_t out = 0;
    for (size_t k = 0; k < items.size(); ++k)
        if (!repeated[k]) items[out++] = static_cast<PlanItem&&>(items[k]);
    items.resize(out);
}

void Tick(const PlanContext& context) {
    if (context.tick) context.tick();
}

// The record's own path for an item, or empty with its refusal added to steps.
Text Accepted(const RecordItem& item, const PlanContext& context, std::vector<PlanItem>& steps) {
    Text full;
    Text refusal = RecordItemRefusal(item, context.folders, &full);
    // A record line alone never reaches the machine's own files.
    if (refusal.empty() && context.log && HasSizeAndTime(item.kind) && IsInSystemFolders(full, context.folders) &&
        !NamedByALogLine(full, *context.log, context.folders))
        refusal = "in the Windows or System folder, and no line of the log names it";
    if (refusal.empty()) return full;
    // The refusal keeps its record item as well, so a second run can write it again.
    steps.push_back(Refused(item.path + ": " + refusal));
    steps.back().recorded = &item;
    return Text();
}

// The record's pending lines, canonical: a few at most.
std::vector<Text> PendingPaths(const InstallRecord& record) {
    std::vector<Text> pending;
    for (const RecordItem& item : record.items)
        if (item.kind == RecordKind::Pending) {
            const Text path = CanonicalPath(item.path);
            pending.push_back(path);
        }
    return pending;
}

bool IsPending(const std::vector<Text>& pending, const Text& path) {
    for (const Text& p : pending)
        if (CompareTextNoCase(p, path) == 0) return true;
    return false;
}

// The file a waiting rename moves into place is the version the record names.
bool RecordedVersionWaits(const Text& source, const RecordItem& item, const InstallRecord& record) {
    // The source must exist now with the recorded size and with a time that passes the record's
    // time rules. An empty or missing source means no recorded version waits.
    uint64_t size = 0;
    uint32_t time = 0;
    return !source.empty() && IsExistingFile(source, &size, &time) && size == item.size &&
           RecordedTimeMatches(item.time, record.localTimes, PlatUtcDosTime(time));
}

bool IsHelpFile(const Text& path) { return UpperText(FileExtPart(path)) == ".HLP"; }

// The record's folders deepest first, a refusal in its folder's place; longer
// is deeper for the folders of one chain, which is all the order must keep.
bool DeeperFirst(int32_t a, int32_t b, const void* context) {
    // Every item in this list has recorded set, refusals included, because Accepted sets it on
    // them too. For example "C:\A\B" (6 characters) sorts before "C:\A" (4).
    const PlanItem* folders = static_cast<const PlanItem*>(context);
    size_t x = folders[a].recorded->path.size(), y = folders[b].recorded->path.size();
    return x != y ? x > y : a < b;
}

void SortFoldersDeepestFirst(std::vector<PlanItem>& folders) {
    std::vector<int32_t> order(folders.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int32_t>(k);
    SortIndices(order.data(), order.size(), DeeperFirst, folders.data());
    std::vector<PlanItem> sorted;
    sorted.reserve(folders.size());
    for (int32_t k : order) sorted.push_back(static_cast<PlanItem&&>(folders[static_cast<size_t>(k)]));
    folders = static_cast<std::vector<PlanItem>&&>(sorted);
}

}  // namespace

RemovalPlan PlanFromRecord(const InstallRecord& record, const PlanContext& context) {
    RemovalPlan plan;
    plan.fromRecord = true;
    const RemovalFolders& folders = context.folders;
    // Canonical forms, so the comparisons below match different spellings of the same uninstaller.
    Text own = CanonicalPath(context.ownPath);
    Text shared = CanonicalPath(folders.o + kUninstallerFileName);
    std::vector<Text> pending = PendingPaths(record);
    for (const RecordItem& item : record.items) {
        // Only kinds with a size and time are files here. Shortcuts and folders get their own
        // passes below.
        if (!HasSizeAndTime(item.kind)) continue;
        Text path = Accepted(item, context, plan.files);
        // The running uninstaller goes last, and one that other logs still need stays.
        if (path.empty() || CompareTextNoCase(path, own) == 0) continue;
        if (context.othersInLogFolder && CompareTextNoCase(path, shared) == 0) continue;
        Tick(context);
        RecordedFileFacts facts;
        // A waiting rename is checked first. With one, the file need not exist now, because its
        // recorded version waits to be moved into place.
        facts.renameWaits = context.renames && IsPending(pending, path) &&
                            RecordedVersionWaits(WaitingRenameSource(context.renames->view(), path), item, record);
        uint64_t size = 0;
        uint32_t time = 0;
        // The user may have removed it.
        if (!facts.renameWaits && !IsExistingFile(path, &size, &time)) continue;
        // When the file is missing but a rename waits, size and time stay 0. AtRestart still wins
        // in RecordedFileStep because it is tested first.
        uint32_t utc = PlatUtcDosTime(time);
        facts.ownMatches = size == item.size && RecordedTimeMatches(item.time, record.localTimes, utc);
        if (context.elsewhere) {
            facts.namedElsewhere = IsNamedElsewhere(*context.elsewhere, path);
            // writtenElsewhere needs namedElsewhere. Both use the current stamp read above.
            facts.writtenElsewhere = facts.namedElsewhere && IsWrittenElsewhere(*context.elsewhere, path, size, utc);
        }
        // Only a file that differs from its own record is compared with the stamp a removal left
        // under its canonical path. A stored value equal to the current "<size> <time>" marks it
        // as left by a removal.
        if (!facts.ownMatches && context.leftStamps)
            facts.leftByRemoval =
                RegReadString(RegRoot::LocalMachine, kSharedFilesKey, path) == FileStampText(size, utc);
        PlanStep step = RecordedFileStep(facts);
        plan.files.push_back(Step(step, path, &item));
        // Only a help file that is deleted takes its viewer companions with it.
        plan.files.back().helpCompanions = step == PlanStep::Delete && IsHelpFile(path);
    }
    // Repeats are dropped among files only, before shortcuts and folders are added. The first
    // occurrence keeps its step.
    DropRepeatedFiles(plan.files);
    for (const RecordItem& item : record.items) {
        if (item.kind != RecordKind::Shortcut) continue;
        Text path = Accepted(item, context, plan.shortcuts);
        // A shortcut that is already gone is left out without a line.
        if (!path.empty() && IsExistingFile(path)) plan.shortcuts.push_back(Step(PlanStep::Delete, path, &item));
    }
    for (const RecordItem& item : record.items) {
        // Entries and destinations are never deleted here, but they are kept for a second run.
        if (item.kind == RecordKind::Entry || item.kind == RecordKind::Destination) plan.alwaysLeft.push_back(&item);
        if (item.kind != RecordKind::Folder) continue;
        Text path = Accepted(item, context, plan.folders);
        // Folders the system keeps are skipped without a refusal. A recorded folder gets a
        // trailing backslash, as PlanItem requires.
        if (!path.empty() && !IsKeptFolder(path, folders))
            plan.folders.push_back(Step(PlanStep::Delete, WithTrailingBackslash(path), &item));
    }
    SortFoldersDeepestFirst(plan.folders);
    return plan;
}

namespace {

// Files and Shortcuts add to candidates, and Folders reads it, so Folders must run last.
struct LogPlanner {
    const UninstallLogRecord& log;
    const PlanContext& context;
    RemovalPlan plan;
    FolderList candidates;

    void FileOrKeep(const Text& path, uint32_t writtenAt, bool ignoreTime) {
        // A file whose time is later than the log's is kept. Help companions pass ignoreTime, so
        // they go whatever their time.
        bool changed = !ignoreTime && IsChangedSinceInstall(writtenAt, log.writtenAt);
        plan.files.push_back(Step(changed ? PlanStep::Keep : PlanStep::Delete, path));
    }

    void LineFiles(int32_t index, const FileEntry* exclusions, int32_t exclusionCount) {
        const LogFileLine& line = log.files[index];
        LineTarget target = TargetOfLine(line, context.folders);
        if (!target.refusal.empty()) {
            // The refusal names the line in its own form, pattern=~letter.
            plan.files.push_back(Refused(line.pattern + "=~" + line.letter + ": " + target.refusal));
            return;
        }
        // The ~a root itself becomes a candidate only when it is not a shared folder. Other roots
        // add only the levels below them.
        AddFolderLevels(candidates, target.root, target.subFolder,
                        line.letter == 'a' && !IsSharedFolder(target.root, context.folders));
        bool companion = IsHelpCompanion(log, index);
        TSearchRec rec;
        // kAttrDirectory lets folders match too. They pass the same skip and exclusion tests as
        // files.
        for (uint32_t found = SearchFirst(target.searchPattern, kAttrDirectory, rec); found == 0;
             found = SearchNext(rec)) {
            Tick(context);
            if (IsSkippedItem(rec.SearchName, rec.SearchAttr)) continue;
            if (IsExcluded(exclusions, exclusionCount, target.subFolder, rec.SearchName)) continue;
            FileOrKeep(target.folder + rec.SearchName, static_cast<uint32_t>(rec.FindData.dosDateTime), companion);
        }
        SearchClose(rec);
    }

    void Files() {
        // The 'e' lines are gathered once and used for every line's search.
        std::vector<FileEntry> exclusions(kLogFileSlots);
        int32_t exclusionCount = ExclusionEntries(log, exclusions.data(), kLogFileSlots);
        // The last line is the log itself, which goes at the very end.
        for (int32_t k = 0; k + 1 < log.fileCount; ++k)
            if (log.files[k].letter != 'e') LineFiles(k, exclusions.data(), exclusionCount);
    }

    // The uninstaller comes with the package ("Vazararo.exe=~o"), which the log
    // leaves out; another log may still need it.
    void Uninstaller() {
        Text installed = context.folders.o + kUninstallerFileName;
        // Skipped when this uninstaller is the installed one, since the running program goes last,
        // or when another log shares it.
        if (CompareTextNoCase(installed, context.ownPath) == 0 || context.othersInLogFolder) return;
        TSearchRec rec;
        if (SearchFirst(installed, 0, rec) == 0)
            FileOrKeep(installed, static_cast<uint32_t>(rec.FindData.dosDateTime), false);
        SearchClose(rec);
    }

    bool RefusedLinkName(const Text& name) {
        if (!ReachesOutside(name)) return false;
        plan.shortcuts.push_back(Refused(name + ".lnk: the link reaches outside its folder"));
        return true;
    }

    void DeleteIfPresent(const Text& path) {
        if (IsExistingFile(path)) plan.shortcuts.push_back(Step(PlanStep::Delete, path));
    }

    void Shortcuts() {
        const RemovalFolders& folders = context.folders;
        // Group links are looked for only when the log has a group section with icons. A group
        // name that reaches outside refuses them all in one line.
        if (log.groupSection && log.iconCount > 0) {
            if (ReachesOutside(folders.group)) {
                plan.shortcuts.push_back(
                    Refused("~i=" + folders.group + ": the program group reaches outside the Programs folder"));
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
            // The special line's letter picks its folder. A folder that resolves to empty skips
            // the line without a refusal.
            Text folder = SpecialFolderPath(kSpecialIcons[SpecialIconSlot(special.letter)].folder);
            if (folder.empty() || RefusedLinkName(special.name)) continue;
            GroupIconEntry first;
            first.LinkName = special.name;
            DeleteIfPresent(SpecialLinkFile(folder, first));
        }
    }

    void Folders() {
        // Longer paths come first, so each folder is tried after the ones inside it.
        SortDeepestFirst(candidates);
        for (int32_t k = 0; k < candidates.count; ++k)
            if (!IsKeptFolder(candidates.items[k], context.folders))
                plan.folders.push_back(Step(PlanStep::Delete, candidates.items[k]));
    }
};

}  // namespace

// Files come first, then the uninstaller beside them, then repeats are dropped, so an uninstaller
// that a line also names is looked at once. Shortcuts and folders follow.
RemovalPlan PlanFromLog(const UninstallLogRecord& log, const PlanContext& context) {
    LogPlanner planner{log, context, RemovalPlan(), FolderList()};
    planner.Files();
    planner.Uninstaller();
    DropRepeatedFiles(planner.plan.files);
    planner.Shortcuts();
    planner.Folders();
    return static_cast<RemovalPlan&&>(planner.plan);
}
