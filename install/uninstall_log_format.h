// The uninstall log's format, for the installer that writes it and the
// uninstaller that reads it back: its sections, the letters of its lines, its
// file name, the uninstaller's name and the uninstall entry's name. A new
// section or key goes here first; the writer (uninstall_rules) and the reader
// (uninstall/log_reader) then follow it.
#pragma once

#include <cstdint>

#include "state/icon_choices.h"
#include "support/text.h"

// In the order the log has them; only GroupIcons may be left out.
enum class LogSection { App, Paths, Files, GroupIcons, SpecialIcons, Options };
constexpr int kLogSectionCount = 6;
const char* LogSectionHeader(LogSection section);
// The section a header line opens; false for any other line.
bool LogSectionOf(const Text& line, LogSection* section);

// The [DelPaths] letters, in the order they are written.
constexpr char kLogPathLetters[] = "aiotw";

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

// "~y=u" in [DelOptions]: start the program with "-u" before the removal.
constexpr char kLaunchBeforeRemoval[] = "u";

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
