/*
 * Works out the folders a removal may act in and the rules that keep it inside them.
 * ResolveFolders expands the log's letters as the installer did and collects the system folders
 * that are never removed. CanonicalPath normalizes every path so that IsAtOrBelow and the refusal
 * checks compare like with like. TargetOfLine and RecordItemRefusal turn a log line or a record
 * item into a target or a refusal text. The remaining helpers serve the log planner: exclusions,
 * help companions, folder levels and their order.
 */
#include "uninstall/removal_rules.h"

#include "install/copy_rules.h"
#include "script/script_grammar.h"
#include "script/setup_variables.h"
#include "support/paths.h"
#include "support/strings.h"

namespace {

// An empty path stays empty instead of gaining a backslash.
Text Folder(const Text& path) { return path.empty() ? Text() : WithTrailingBackslash(path); }

bool SameFolder(const Text& x, const Text& y) {
    // Two empty folders never count as the same.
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
    v.k = registered.k;
    // A ~w or ~t from the log is expanded with the variables set above, so it may use the other
    // letters. Without one, the system folder stands.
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
    // linkFolders holds the four places a shortcut may lie. kept holds the eight folders no
    // removal deletes. Both are canonical so later comparisons match.
    const Text* links[] = {&system.programs, &system.startup, &system.desktop, &system.startMenu};
    for (int k = 0; k < 4; ++k) f.linkFolders[k] = CanonicalPath(*links[k]);
    const Text* kept[] = {&system.windows,      &system.system,  &system.programs, &system.programFiles,
                          &system.commonFiles, &system.startup, &system.desktop,  &system.startMenu};
    for (int k = 0; k < 8; ++k) f.kept[k] = CanonicalPath(*kept[k]);
    for (int32_t k = 0; k < log.fileCount; ++k) {
        char letter = VariableLetter(log.files[k].letter);
        const Text* value = VariableForLetter(v, letter);
        // Only letters with a variable, other than a, o, t and w, add their folder as one the
        // installation wrote into.
        if (!value || letter == 'a' || letter == 'o' || letter == 't' || letter == 'w') continue;
        Text folder = CanonicalPath(*value);
        if (!folder.empty()) f.lineFolders.push_back(folder);
    }
    return f;
}

void AddRecordedDestinations(RemovalFolders& folders, const InstallRecord& record) {
    for (const RecordItem& item : record.items) {
        if (item.kind != RecordKind::Destination) continue;
        Text folder = CanonicalPath(item.path);
        if (!folder.empty()) folders.destinations.push_back(folder);
    }
}

// 'e' lines share ~a's folder. Any other letter gets no folder, and its line is refused.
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

// Pieces split on either slash. i runs one past the end so the last piece is checked too. For
// example "a\..\b" gives true and "a..b" gives false.
bool HasParentPiece(const Text& path) {
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !IsSeparator(path[i])) continue;
        if (path.Sub(start, i - start) == "..") return true;
        start = i + 1;
    }
    return false;
}

// A leading slash, any colon or a ".." piece reaches outside. For example "..\x" and "C:x" do,
// while "sub\x.dll" does not.
bool ReachesOutside(const Text& relative) {
    if (relative.empty()) return false;
    return IsSeparator(relative[0]) || relative.Find(':') != Text::npos || HasParentPiece(relative);
}

namespace {

bool StartsWithNoCase(const Text& text, const char* head) {
    Text h(head);
    return CompareTextNoCase(text.Sub(0, h.size()), h) == 0;
}

// The end of a full path's root: after "X:" or after "\\server\share"; 0 when none.
size_t RootEnd(const Text& s) {
    // For example "C:\x" ends at 2. "\\srv\share\x" ends at 11, the backslash after share. "C:"
    // alone and "\\srv" without a share give 0.
    if (s.size() >= 3 && IsSeparator(s[2]) && s[1] == ':' && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z')))
        return 2;
    if (s.size() < 3 || s[0] != '\\' || s[1] != '\\' || s[2] == '\\') return 0;
    size_t server = s.Find('\\', 2);
    if (server == Text::npos || server + 1 >= s.size() || s[server + 1] == '\\') return 0;
    size_t share = s.Find('\\', server + 1);
    return share == Text::npos ? s.size() : share;
}

}  // namespace

Text CanonicalPath(const Text& path) {
    Text s;
    for (size_t i = 0; i < path.size(); ++i) s += path[i] == '/' ? '\\' : path[i];
    // Device prefixes are dropped: "\\?\UNC\srv\s" becomes "\\srv\s", and "\\?\C:\x" becomes
    // "C:\x".
    if (StartsWithNoCase(s, "\\\\?\\UNC\\") || StartsWithNoCase(s, "\\\\.\\UNC\\"))
        s = "\\" + s.Sub(7);
    else if (StartsWithNoCase(s, "\\\\?\\") || StartsWithNoCase(s, "\\\\.\\"))
        s = s.Sub(4);
    size_t rootEnd = RootEnd(s);
    // "\\Windows": from the root of the drive the program runs on.
    bool currentDrive = rootEnd == 0 && !s.empty() && s[0] == '\\' && (s.size() == 1 || s[1] != '\\');
    // Relative paths, "C:x" and a server without a share give empty text, which callers treat as
    // not a full path.
    if (rootEnd == 0 && !currentDrive) return Text();
    Text out = s.Sub(0, rootEnd);
    size_t rootSize = out.size();
    size_t i = rootEnd;
    while (i < s.size()) {
        while (i < s.size() && s[i] == '\\') ++i;
        size_t start = i;
        while (i < s.size() && s[i] != '\\') ++i;
        Text piece = s.Sub(start, i - start);
        // ".." drops the last piece but never the root. For example "C:\a\b\..\c" gives "C:\a\c",
        // and "C:\.." gives "C:\".
        if (piece == "..") {
            size_t cut = out.size();
            while (cut > rootSize && out[cut - 1] != '\\') --cut;
            out = out.Sub(0, cut > rootSize ? cut - 1 : rootSize);
            continue;
        }
        size_t keep = piece.size();
        while (keep > 0 && (piece[keep - 1] == '.' || piece[keep - 1] == ' ')) --keep;
        if (keep == 0) continue;  // ".", "..." and blanks name the folder itself
        out += '\\';
        out += piece.Sub(0, keep);
    }
    // The result ends in a backslash only when it is a bare root, such as "C:\".
    if (out.size() == rootSize) out += '\\';
    return out;
}

bool IsAtOrBelow(const Text& path, const Text& folder) {
    if (path.empty() || folder.empty() || path.size() < folder.size()) return false;
    if (CompareTextNoCase(path.Sub(0, folder.size()), folder) != 0) return false;
    // A prefix counts only at a piece boundary. "C:\App" is below "C:\" and is at "C:\App", but
    // "C:\Apps" is not below "C:\App".
    return path.size() == folder.size() || folder.back() == '\\' || path[folder.size()] == '\\';
}

bool IsKeptFolder(const Text& folder, const RemovalFolders& folders) {
    if (IsDriveRoot(folder)) return true;
    Text full = CanonicalPath(folder);
    if (full.empty()) return false;
    // Roots of either form are kept, whatever the kept list holds.
    if (full.back() == '\\' || RootEnd(full) == full.size()) return true;
    // A path without its drive may be on any drive: compared without the drives.
    auto driveless = [](const Text& p) { return p.size() >= 2 && p[1] == ':' ? p.Sub(2) : p; };
    for (const Text& kept : folders.kept)
        if (!kept.empty() && (CompareTextNoCase(full, kept) == 0 ||
                              ((full[0] == '\\' || kept[0] == '\\') &&
                               CompareTextNoCase(driveless(full), driveless(kept)) == 0)))
            return true;
    return false;
}

bool IsSharedFolder(const Text& folder, const RemovalFolders& folders) {
    return IsDriveRoot(folder) || SameFolder(folder, folders.windows) || SameFolder(folder, folders.system) ||
           SameFolder(folder, folders.programs) || IsKeptFolder(folder, folders);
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
    // The pattern is split into base and extension as a copy entry for the root with no source
    // folder. DeriveCopyPaths then gives its subfolder, full folder and the name to search for.
    entry.SourceBase = ReplaceFileExt(line.pattern, Text());
    entry.SourceExt = FileExtPart(line.pattern);
    CopyPaths paths = DeriveCopyPaths(entry, Text());
    t.subFolder = paths.SubFolder;
    t.folder = paths.DestFolder;
    t.searchPattern = paths.DestTestName;
    // A wildcard name is refused only where its folder is a shared one. A named file there is
    // still allowed.
    if (HasWildcards(FileNamePart(line.pattern)) && IsSharedFolder(t.folder, folders))
        t.refusal = "a pattern for every file of " + t.folder + " is not removed";
    return t;
}

Text RecordItemRefusal(const RecordItem& item, const RemovalFolders& folders, Text* full) {
    *full = Text();
    // An entry is a key name, not a path. It is returned as it stands, with no folder checks.
    if (item.kind == RecordKind::Entry) {
        if (item.path.empty() || item.path.Find('\\') != Text::npos) return "not an uninstall entry's name";
        *full = item.path;
        return Text();
    }
    *full = CanonicalPath(item.path);
    if (full->empty()) return "not a full path";
    // Folders skip this test here. The record planner applies IsKeptFolder to them and skips them
    // there.
    if (item.kind != RecordKind::Folder && IsKeptFolder(*full, folders)) return "a folder the system keeps";
    if (item.kind == RecordKind::Shortcut) {
        if (UpperText(FileExtPart(*full)) != ".LNK") return "not a shortcut";
        for (const Text& links : folders.linkFolders)
            if (IsAtOrBelow(*full, links) && CompareTextNoCase(*full, links) != 0) return Text();
        return "the shortcut is outside the shortcut folders";
    }
    auto inside = [&](const Text& folder) {
        if (folder.empty()) return false;
        // The folders made on the way to a letter's folder are the installation's too.
        if (item.kind == RecordKind::Folder) return IsAtOrBelow(*full, folder) || IsAtOrBelow(folder, *full);
        // Files must lie strictly below a folder. The folder itself is not a file of the
        // installation.
        return IsAtOrBelow(*full, folder) && CompareTextNoCase(*full, folder) != 0;
    };
    // The letter folders are tried first, then the recorded destinations, then the other lines'
    // folders. The first one that contains the path accepts it.
    for (const Text* letter : {&folders.a, &folders.o, &folders.t, &folders.w})
        if (inside(CanonicalPath(*letter))) return Text();
    for (const std::vector<Text>* list : {&folders.destinations, &folders.lineFolders})
        for (const Text& folder : *list)
            if (inside(folder)) return Text();
    if (item.kind == RecordKind::Folder)
        for (const Text& links : folders.linkFolders)
            if (IsAtOrBelow(*full, links)) return Text();
    return "outside the installation's folders";
}

int32_t ExclusionEntries(const UninstallLogRecord& log, FileEntry* table, int32_t size) {
    int32_t count = 0;
    // At most size exclusions are gathered, and any later 'e' lines are ignored. Each has no
    // destination folder.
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
    // Only the one or two lines just before it are looked at. For example a.GID at index 5 is a
    // companion when index 3 or 4 is a.HLP with the same letter.
    for (int32_t k = index - 1; k >= 0 && k >= index - 2; --k) {
        const LogFileLine& help = log.files[k];
        if (help.letter == line.letter && UpperText(FileExtPart(help.pattern)) == ".HLP" &&
            CompareTextNoCase(ReplaceFileExt(help.pattern, Text()), base) == 0)
            return true;
    }
    return false;
}

// A file written at exactly the log's time counts as unchanged.
bool IsChangedSinceInstall(uint32_t fileTime, uint32_t logTime) { return fileTime > logTime; }

Text ProgramToStartBeforeRemoval(const UninstallLogRecord& log, const RemovalFolders& folders) {
    // Applies only when the log asks for it and has a second line, so the first line is not the
    // last one, which the log planner treats as the log itself. The first line must be an accepted
    // plain name, not an exclusion or a pattern. Its full name is returned.
    if (!log.launchBeforeRemoval || log.fileCount < 2) return Text();
    LineTarget t = TargetOfLine(log.files[0], folders);
    if (!t.refusal.empty() || log.files[0].letter == 'e' || HasWildcards(log.files[0].pattern)) return Text();
    return t.searchPattern;
}

void AddFolderLevels(FolderList& list, const Text& root, const Text& subFolder, bool withRoot) {
    // For example root "C:\App" with subFolder "bin\x\" adds "C:\App\bin\" and "C:\App\bin\x\",
    // and withRoot also adds "C:\App\". Repeats compared without case are skipped, and a full list
    // drops new ones.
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
    // Insertion sort by length, stable among equal lengths, so longer and deeper paths come first.
    for (int32_t i = 1; i < list.count; ++i)
        for (int32_t k = i; k > 0 && list.items[k].size() > list.items[k - 1].size(); --k) {
            Text swap = list.items[k];
            list.items[k] = list.items[k - 1];
            list.items[k - 1] = swap;
        }
}

Text EntryKeyToRemove(const UninstallLogRecord& log) {
    Text name = UninstallEntryName(log.n, log.u);
    // A name that is empty or holds a backslash gives no key, and the data check then finds no
    // entry.
    if (name.empty() || name.Find('\\') != Text::npos) return Text();
    return UninstallKey(name);
}

Text ClosingLine(bool failed, bool kept) {
    // Errors take precedence over kept files in the closing line.
    if (failed) return "Uninstall completed with errors.";
    if (kept) return "Uninstall completed; the files changed after the installation were kept, and the entry with them.";
    return "Uninstall successfully completed.";
}
