// The uninstall log's format, for the installer that writes it and the
// uninstaller that reads it back: its sections, its keys, its file name, the
// uninstaller's name and the uninstall entry's name. A new key is one row of
// kLogKeys, one field of LogValues and one arm in each of LogKeyText and
// SetLogKey; the writer (log_writer) and the reader (log_reader) follow it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "script/setup_variables.h"
#include "state/icon_choices.h"
#include "support/text.h"

// In the order the log has them; only GroupIcons may be left out.
enum class LogSection { App, Paths, Files, GroupIcons, SpecialIcons, Options };
constexpr int kLogSectionCount = 6;
const char* LogSectionHeader(LogSection section);
// The section a header line opens; false for any other line.
bool LogSectionOf(const Text& line, LogSection* section);

// The values of the log's "~x=" keys in [DelApp], [DelPaths] and [DelOptions].
struct LogValues {
    Text n, b, u;                      // as written in "[AppName]"
    PathLogValuesRecord paths;         // ~a ~i ~o ~t ~w
    bool launchBeforeRemoval = false;  // "~y=u": start the program with "-u" before the removal
    Text extraValue;                   // "~l="
};

enum class LogKey { Name, BaseName, EntryName, PathA, PathI, PathO, PathT, PathW, LaunchFirst, Extra };
struct LogKeyRow {
    LogKey key;
    LogSection section;
    char letter;        // lower case
    bool writtenEmpty;  // written even without a value
};
// Every key, in the order the writer writes them within their section.
extern const LogKeyRow kLogKeys[];
extern const int kLogKeyCount;
// The row of a key's letter in a section, or nullptr; the letter in any case.
const LogKeyRow* LogKeyOf(LogSection section, char letter);
// The text a key is written with; empty for one without a value.
Text LogKeyText(const LogValues& values, LogKey key);
// False for a value the key cannot hold.
bool SetLogKey(LogValues& values, LogKey key, const Text& value);

// "~y=u" in [DelOptions].
constexpr char kLaunchBeforeRemoval[] = "u";

// The [DelSpecialIcons] letters with the shell folder of each, in the order
// of IconChoices::special (Startup, Desktop, Start Menu, Programs Menu),
// which is also the order their shortcuts are made in.
struct SpecialIconKind {
    char letter;
    int folder;  // a shell folder number (kCsidl...)
};
extern const SpecialIconKind kSpecialIcons[kSpecialIconCount];
// The slot of a special-icon letter, or -1.
int SpecialIconSlot(char letter);

// The uninstaller the package carries ("Vazararo.exe=~o").
constexpr char kUninstallerFileName[] = "Vazararo.exe";

constexpr char kLogExtension[] = ".uns";
// The log's own file name, "<~n>.uns".
Text UninstallLogFileName(const Text& n);
// The log's path in the folder o, whole: cut to the platform's limit it would
// lose ".uns", and no uninstaller would find it.
Text UninstallLogName(const Text& o, const Text& n);
constexpr size_t kLongestFileName = 259;

// The uninstall entry's name: ~u when set, else ~n.
Text UninstallEntryName(const Text& n, const Text& u);
