// What the uninstaller removes and what it leaves alone, decided without
// touching anything: the folders behind the log's letters, the lines that
// would reach outside them, the files a user made or changed since, the
// folders to try once they may be empty, the closing line and the exit code.
#pragma once

#include <cstdint>
#include <vector>

#include "script/setup_script.h"
#include "support/text.h"
#include "uninstall_data/install_record.h"
#include "uninstall_data/log_reader.h"

// The folders of the machine the log's letters are resolved against.
struct SystemFolders {
    Text windows;    // the Windows folder
    Text system;     // the System folder
    Text programs;   // the Start menu's Programs folder (~g)
    Text logFolder;  // where the log was found
    // Folders the system keeps, never removed even when empty; empty when unknown.
    Text programFiles, commonFiles, startup, desktop, startMenu;
};

// Each folder "\"-terminated, or empty when the log names none for it.
struct RemovalFolders {
    Text a, o, t, w;
    Text programs;
    Text group;  // ~i as logged: the program group below the Programs folder
    Text windows, system;
    // Canonical: the folders a shortcut may be in, and every folder the system keeps.
    Text linkFolders[4];  // Programs, Startup, Desktop, Start Menu
    Text kept[8];
    // Canonical: the folders every install merged into the record installed to,
    // each the installation's as much as the newest log's ~a.
    std::vector<Text> destinations;
    // Canonical: the folders of the other letters the log's [DelFiles] lines
    // name (~k, ~v, ~p, ~c...): a file the record names below one was written
    // by a [Files] line of this installation, and is the installation's too.
    std::vector<Text> lineFolders;
};

// What the installer read from the registry for ~p (~1), ~v and ~c, which the
// log's ~w and ~t may name; read again by the removal run, empty without ~u.
// ~k (the 64-bit mode's Common Files folder) is read in the mode's view,
// empty for an installation of the 32-bit mode.
struct RegisteredFolders {
    Text p, v, c, k;
};

RemovalFolders ResolveFolders(const UninstallLogRecord& log, const SystemFolders& system,
                              const RegisteredFolders& registered = RegisteredFolders());
// Adds the record's destinations to folders.destinations.
void AddRecordedDestinations(RemovalFolders& folders, const InstallRecord& record);
// The folder of a [DelFiles] letter; empty for a letter the log gives no folder.
Text FolderOfLetter(const RemovalFolders& folders, char letter);

// True for a relative name that could lead out of the folder it is joined to:
// a ".." piece, a drive, a path from a root.
bool ReachesOutside(const Text& relative);
// A ".." piece anywhere in the path.
bool HasParentPiece(const Text& path);

// The one spelling of a full path that rules compare: "\\" for "/", the
// "\\?\" and "\\.\" forms without their prefix, "." and ".." pieces
// resolved, the trailing dots and blanks of each piece dropped (as Windows
// drops them), doubled separators as one, no final "\\" but a root's.
// Empty for a path that is not full (no "X:\\" or "\\\\server\\share").
Text CanonicalPath(const Text& path);
// Both canonical: path is folder or below it.
bool IsAtOrBelow(const Text& path, const Text& folder);
// A drive's or share's root, or a folder the system keeps (Windows, System,
// Program Files, Common Files, Programs, Startup, Desktop, Start Menu), in
// any spelling.
bool IsKeptFolder(const Text& folder, const RemovalFolders& folders);
// A folder that holds more than one installation and is never emptied by a
// pattern nor removed: a drive root, the Windows, System or Programs folder.
bool IsSharedFolder(const Text& folder, const RemovalFolders& folders);

struct LineTarget {
    Text refusal;        // not empty: the line is refused, and why
    Text root;           // the letter's folder
    Text subFolder;      // the pattern's own folder part, "\"-terminated or empty
    Text folder;         // root + subFolder
    Text searchPattern;  // folder + the pattern's name part
};
LineTarget TargetOfLine(const LogFileLine& line, const RemovalFolders& folders);

// Empty when the removal may act on a record's item; else why not. *full is
// the item's canonical path.
Text RecordItemRefusal(const RecordItem& item, const RemovalFolders& folders, Text* full);

// The exclusion lines ("=~e") as the copy's file table holds them; returns the count.
int32_t ExclusionEntries(const UninstallLogRecord& log, FileEntry* table, int32_t size);
// A line that names the companion of a help file logged just before it; the
// help viewer makes these after the install, so their time says nothing.
bool IsHelpCompanion(const UninstallLogRecord& log, int32_t index);
// A file written later than the log was made or changed after the install.
bool IsChangedSinceInstall(uint32_t fileTime, uint32_t logTime);
// The file that "~y=u" starts with "-u": the first line's, when it names one file.
Text ProgramToStartBeforeRemoval(const UninstallLogRecord& log, const RemovalFolders& folders);

// Folders to try to remove at the end, deepest first, each once.
constexpr int32_t kFolderSlots = 256;
struct FolderList {
    Text items[kFolderSlots];
    int32_t count = 0;
};
// Adds root + every level of subFolder; root itself only when withRoot.
void AddFolderLevels(FolderList& list, const Text& root, const Text& subFolder, bool withRoot);
void SortDeepestFirst(FolderList& list);

// The uninstall entry's key below HKEY_LOCAL_MACHINE; empty when the name
// would reach another key.
Text EntryKeyToRemove(const UninstallLogRecord& log);

// failed: an ERROR line; kept: files changed after the installation stayed,
// with the entry, the log and the record of them.
Text ClosingLine(bool failed, bool kept = false);
