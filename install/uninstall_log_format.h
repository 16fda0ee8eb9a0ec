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

// The install record beside the log, "<~n>.unr": what the installations under
// this log name wrote, newest first. The log stays as peers read it; the
// uninstaller removes what the record names and nothing else.
//
//   InstallRecord 2
//   entry My App
//   folder C:\Program Files\Vendor
//   file 1234 2024-05-01 12:30:04 C:\Program Files\Vendor\App.exe
//   backup 88 2023-11-30 08:00:00 C:\Program Files\Vendor\Settings_backup_0.ini
//   shortcut C:\...\Start Menu\Programs\Vendor\App.lnk
//
// Lines end in CR LF; a file's size is in bytes, its time the last-write time
// as written (UTC, to the two seconds a FAT time holds); paths are full. The
// first version kept local times, which move with the clocks; it is still
// read, and written again in this one.
constexpr char kRecordExtension[] = ".unr";
constexpr char kRecordVersionLine[] = "InstallRecord 2";
constexpr char kLocalTimeRecordVersionLine[] = "InstallRecord 1";
Text InstallRecordName(const Text& o, const Text& n);

enum class RecordKind : char {
    Entry = 'e',     // the uninstall entry's key, which the install created
    Folder = 'd',    // a folder the install created
    File = 'f',      // a file it created or replaced
    Backup = 'b',    // a backup copy it made of a file it kept
    Shortcut = 's',  // a shortcut it made
};

struct RecordItem {
    RecordKind kind = RecordKind::File;
    uint64_t size = 0;  // File and Backup
    uint32_t time = 0;  // File and Backup: FAT date << 16 | FAT time, UTC (local in a first-version record)
    Text path;          // Entry: the entry's name
};

// A growing list; one per install run, and one per record read back.
struct InstallRecord {
    RecordItem* items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    bool localTimes = false;  // read from a first-version record

    InstallRecord() = default;
    InstallRecord(const InstallRecord&) = delete;
    InstallRecord& operator=(const InstallRecord&) = delete;
    ~InstallRecord();
};
void AddRecordItem(InstallRecord& record, RecordKind kind, const Text& path, uint64_t size = 0, uint32_t time = 0);
// CreateDirectoryPath's callback for each folder it made; context is the InstallRecord.
void RecordCreatedFolder(const Text& folder, void* record);
void ClearRecord(InstallRecord& record);
// Room for count indexes into a record, from malloc; the caller frees it.
int32_t* NewIndex(int32_t count);

Text InstallRecordText(const InstallRecord& record);
// False for anything but a whole record of this version, with the offending
// line in why; record then holds nothing.
bool ParseInstallRecord(std::string_view text, InstallRecord& record, Text* why);
// Adds to newer what older holds and newer does not: a path names one item,
// the newer one's (a file rewritten by a later install has that install's size
// and time), and the newer run's items come first.
void MergeInstallRecords(InstallRecord& newer, const InstallRecord& older);

// "2024-05-01 12:30:04" for a FAT date and time; false when text is none.
Text FatTimeText(uint32_t time);
bool ParseFatTimeText(std::string_view text, uint32_t* time);
