// The install record beside the log, "<~n>.unr": what the installations under
// this log name wrote, newest first. The log stays as peers read it; the
// uninstaller removes what the record names and nothing else.
//
//   InstallRecord 2
//   mode 64            (only from a script with an [Options] ~x line: 64, the
//                       64-bit views; 32, the only views of 32-bit Windows)
//   destination C:\Program Files\Vendor\App
//   entry My App
//   folder C:\Program Files\Vendor
//   file 1234 2024-05-01 12:30:04 C:\Program Files\Vendor\App.exe
//   backup 88 2023-11-30 08:00:00 C:\Program Files\Vendor\Settings_backup_0.ini
//   shortcut C:\...\Start Menu\Programs\Vendor\App.lnk
//   pending C:\Program Files\Vendor\Plugin.dll
//
// Lines end in CR LF; a file's size is in bytes, its time the last-write time
// as written (UTC, to the two seconds a FAT time holds); paths are full. The
// first version kept local times, which move with the clocks (a
// daylight-saving change, another zone): it is still read, its times marked
// local, and written again in this version.
// A new line kind or field is a row of kRecordKinds (install_record.cpp) and
// a field of RecordItem; a new version is kRecordVersion and the rows that
// change with it. Nothing outside this file and its .cpp spells the format.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "support/text.h"

constexpr char kRecordExtension[] = ".unr";
// The version this program writes; it reads this one and the first.
constexpr int kRecordVersion = 2;
constexpr int kLocalTimeRecordVersion = 1;
Text InstallRecordName(const Text& o, const Text& n);

enum class RecordKind : char {
    Destination = 'a',  // a folder an install installed to (its ~a): the installation's, as the log's ~a is
    Entry = 'e',        // the uninstall entry's key, which the install created
    Folder = 'd',       // a folder the install created
    File = 'f',         // a file it created or replaced
    Backup = 'b',       // a backup copy it made of a file it kept
    Shortcut = 's',     // a shortcut it made
    Pending = 'p',      // a file in use whose new version replaces it at the next restart (a File line names it too)
};
// File and Backup: the kinds with a size and a time.
bool HasSizeAndTime(RecordKind kind);

struct RecordItem {
    RecordKind kind = RecordKind::File;
    uint64_t size = 0;  // File and Backup
    uint32_t time = 0;  // File and Backup: FAT date << 16 | FAT time, UTC (local in a first-version record)
    Text path;          // Entry: the entry's name
};

// One per install run, and one per record read back.
struct InstallRecord {
    std::vector<RecordItem> items;
    bool localTimes = false;  // read from a first-version record
    // The install mode that wrote it: 0 none (the 32-bit program's views), 32
    // or 64 (the registry and file-system views the uninstaller must use).
    int32_t modeBits = 0;
};
void AddRecordItem(InstallRecord& record, RecordKind kind, const Text& path, uint64_t size = 0, uint32_t time = 0);
void AddRecordItem(InstallRecord& record, const RecordItem& item);
// CreateDirectoryPath's callback for each folder it made; context is the InstallRecord.
void RecordCreatedFolder(const Text& folder, void* record);

Text InstallRecordText(const InstallRecord& record);
// False for anything but a whole record of either version, with the offending
// line in why; record then holds nothing.
bool ParseInstallRecord(std::string_view text, InstallRecord& record, Text* why);
// Adds to newer what older holds and newer does not: a path names one item,
// the newer one's (a file rewritten by a later install has that install's size
// and time), and the newer run's items come first.
void MergeInstallRecords(InstallRecord& newer, const InstallRecord& older);

// "2024-05-01 12:30:04" for a FAT date and time.
Text FatTimeText(uint32_t time);
bool ParseFatTimeText(std::string_view text, uint32_t* time);
