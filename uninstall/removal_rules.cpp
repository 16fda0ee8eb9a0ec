#include "uninstall/removal_rules.h"

#include "install/copy_rules.h"
#include "install/uninstall_rules.h"
#include "script/setup_variables.h"
#include "support/paths.h"
#include "support/strings.h"

namespace {

Text Folder(const Text& path) { return path.empty() ? Text() : WithTrailingBackslash(path); }

bool SameFolder(const Text& x, const Text& y) {
    return !x.empty() && !y.empty() && CompareTextNoCase(WithoutTrailingBackslash(x), WithoutTrailingBackslash(y)) == 0;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// "C:", "C:\", "\" and the empty text.
bool IsDriveRoot(const Text& folder) {
    Text f = WithoutTrailingBackslash(folder);
    return f.empty() || f == "\\" || (f.size() == 2 && f[1] == ':');
}

}  // namespace

RemovalFolders ResolveFolders(const UninstallLogRecord& log, const SystemFolders& system,
                              const RegisteredFolders& registered) {
    // The letters expand as the installer expanded them, with the final
    // choices of the run for ~a and ~i.
    SetupVariablesRecord v;
    v.n = log.n;
    v.b = log.b;
    v.u = log.u;
    v.a = log.paths.a;
    v.i = log.paths.i;
    v.g = system.programs;
    v.w = Folder(system.windows);
    v.t = Folder(system.system);
    v.p = registered.p;
    v.v = registered.v;
    v.c = registered.c;
    if (!log.paths.w.empty()) v.w = ExpandVariables(log.paths.w, v);
    if (!log.paths.t.empty()) v.t = ExpandVariables(log.paths.t, v);

    RemovalFolders f;
    f.a = Folder(log.paths.a);
    f.t = Folder(v.t);
    f.w = Folder(v.w);
    // The log names itself in ~o, so the folder it was found in is ~o: the
    // expansion can differ (a ~c that was empty during the install) but the
    // file cannot.
    f.o = Folder(system.logFolder);
    f.programs = Folder(system.programs);
    f.group = log.paths.i;
    f.windows = Folder(system.windows);
    f.system = Folder(system.system);
    return f;
}

Text FolderOfLetter(const RemovalFolders& folders, char letter) {
    switch (letter) {
    case 'a':
    case 'e': return folders.a;
    case 'o': return folders.o;
    case 't': return folders.t;
    case 'w': return folders.w;
    }
    return Text();
}

bool HasParentPiece(const Text& path) {
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !IsSeparator(path[i])) continue;
        if (path.Sub(start, i - start) == "..") return true;
        start = i + 1;
    }
    return false;
}

bool ReachesOutside(const Text& relative) {
    if (relative.empty()) return false;
    return IsSeparator(relative[0]) || relative.Find(':') != Text::npos || HasParentPiece(relative);
}

bool IsSharedFolder(const Text& folder, const RemovalFolders& folders) {
    return IsDriveRoot(folder) || SameFolder(folder, folders.windows) || SameFolder(folder, folders.system) ||
           SameFolder(folder, folders.programs);
}

LineTarget TargetOfLine(const LogFileLine& line, const RemovalFolders& folders) {
    LineTarget t;
    t.root = FolderOfLetter(folders, line.letter);
    if (t.root.empty()) {
        t.refusal = "the log names no folder for this line";
        return t;
    }
    if (ReachesOutside(line.pattern)) {
        t.refusal = "the line reaches outside the folders of the log";
        return t;
    }
    // Compared as text, a folder with ".." could be a shared one under another name.
    if (HasParentPiece(t.root)) {
        t.refusal = "the folder " + t.root + " is not a plain path";
        return t;
    }
    FileEntry entry;
    entry.DestLetter = line.letter;
    entry.DestFolder = t.root;
    entry.SourceBase = ReplaceFileExt(line.pattern, Text());
    entry.SourceExt = FileExtPart(line.pattern);
    CopyPaths paths = DeriveCopyPaths(entry, Text());
    t.subFolder = paths.SubFolder;
    t.folder = paths.DestFolder;
    t.searchPattern = paths.DestTestName;
    if (HasWildcards(FileNamePart(line.pattern)) && IsSharedFolder(t.folder, folders))
        t.refusal = "a pattern for every file of " + t.folder + " is not removed";
    return t;
}

int32_t ExclusionEntries(const UninstallLogRecord& log, FileEntry* table, int32_t size) {
    int32_t count = 0;
    for (int32_t k = 0; k < log.fileCount && count < size; ++k) {
        if (log.files[k].letter != 'e') continue;
        FileEntry& e = table[count++];
        e.DestLetter = 'e';
        e.SourceBase = ReplaceFileExt(log.files[k].pattern, Text());
        e.SourceExt = FileExtPart(log.files[k].pattern);
    }
    return count;
}

bool IsHelpCompanion(const UninstallLogRecord& log, int32_t index) {
    const LogFileLine& line = log.files[index];
    Text ext = UpperText(FileExtPart(line.pattern));
    if (ext != ".GID" && ext != ".FTS") return false;
    Text base = ReplaceFileExt(line.pattern, Text());
    for (int32_t k = index - 1; k >= 0 && k >= index - 2; --k) {
        const LogFileLine& help = log.files[k];
        if (help.letter == line.letter && UpperText(FileExtPart(help.pattern)) == ".HLP" &&
            CompareTextNoCase(ReplaceFileExt(help.pattern, Text()), base) == 0)
            return true;
    }
    return false;
}

bool IsChangedSinceInstall(uint32_t fileTime, uint32_t logTime) { return fileTime > logTime; }

Text ProgramToStartBeforeRemoval(const UninstallLogRecord& log, const RemovalFolders& folders) {
    if (!log.launchBeforeRemoval || log.fileCount < 2) return Text();
    LineTarget t = TargetOfLine(log.files[0], folders);
    if (!t.refusal.empty() || log.files[0].letter == 'e' || HasWildcards(log.files[0].pattern)) return Text();
    return t.searchPattern;
}

void AddFolderLevels(FolderList& list, const Text& root, const Text& subFolder, bool withRoot) {
    Text path = WithTrailingBackslash(root);
    auto add = [&list](const Text& folder) {
        for (int32_t k = 0; k < list.count; ++k)
            if (CompareTextNoCase(list.items[k], folder) == 0) return;
        if (list.count < kFolderSlots) list.items[list.count++] = folder;
    };
    if (withRoot) add(path);
    for (size_t i = 0; i < subFolder.size(); ++i) {
        path += subFolder[i];
        if (subFolder[i] == '\\') add(path);
    }
}

void SortDeepestFirst(FolderList& list) {
    for (int32_t i = 1; i < list.count; ++i)
        for (int32_t k = i; k > 0 && list.items[k].size() > list.items[k - 1].size(); --k) {
            Text swap = list.items[k];
            list.items[k] = list.items[k - 1];
            list.items[k - 1] = swap;
        }
}

Text EntryKeyToRemove(const UninstallLogRecord& log) {
    Text name = UninstallEntryName(log.n, log.u);
    if (name.empty() || name.Find('\\') != Text::npos) return Text();
    return UninstallKey(name);
}

Text ClosingLine(bool failed) {
    return failed ? "Uninstall completed with errors." : "Uninstall successfully completed.";
}
