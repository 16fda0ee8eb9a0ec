// The run journal beside the install record, "<~o>\<~n>.unj": what an install
// run that can be rolled back is about to change, written before it changes
// it, so that a run cut short (a power cut, a killed process) is put back at
// the next start. It exists only while such a run is unfinished.
//
//   RunJournal 1
//   folder C:\Program Files\Vendor                      made by the run
//   new C:\Program Files\Vendor\App.exe                 made by the run
//   aside C:\Program Files\Vendor\~rb0f3a9c1e77d2b460.tmp|C:\Program Files\Vendor\Old.dll|<mark>
//   key SOFTWARE\...\Uninstall\My App                   made by the run
//   entry SOFTWARE\...\Uninstall\My App                 there before; its values follow
//   value DisplayVersion                                absent before
//   string DisplayName 4d7920417070                     REG_SZ before, hex of its UTF-8
//   dword NoModify 1                                    REG_DWORD before
//   done                                                the run finished
//
// Lines end in CR LF. An "aside" line names where the earlier file is kept
// (a name of the target's own folder), the target, and how to know the kept
// file for the one the run set aside: the file's identity (24 hex digits: the
// volume's serial number, then the file's index; a rename keeps both) or the
// SHA-256 of its bytes (64, for a copy the run wrote). Value lines belong to
// the last "key" or "entry" line above them. "done", proven, is the run's end
// in one step: from then on the run is never put back, only its kept files
// are deleted.
//
// The journal lies where a user may write; the run that reads it back runs
// elevated. Only the prefix that its proof (a length and the SHA-256 of that
// many bytes, kept where only administrators write) vouches for is ever
// acted on. Nothing outside this file and its .cpp spells the format.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "support/text.h"

constexpr char kJournalExtension[] = ".unj";
Text RunJournalName(const Text& o, const Text& n);

enum class JournalKind : char {
    Folder = 'd',  // path: a folder the run makes
    New = 'n',     // path: a file or shortcut the run makes where nothing was
    Aside = 'x',   // path: a file the run replaces; other: where it is kept meanwhile
    Key = 'k',     // path: a registry key (HKEY_LOCAL_MACHINE) the run makes
    Entry = 'e',   // path: a registry key that was there; the values below were as they say
    Value = 'v',   // path: a value name that the key did not have
    String = 's',  // path: a value name; other: its text
    Dword = 'w',   // path: a value name; number: its number
    Done = 'f',    // the run finished: its kept files go, nothing is put back
};

struct JournalLine {
    JournalKind kind = JournalKind::New;
    Text path;
    Text other;
    uint32_t number = 0;
    Text mark;  // Aside: the kept file's identity or digest, in hex
};

struct RunJournal {
    std::vector<JournalLine> lines;
};

// The first line, with its CR LF.
Text JournalHeaderText();
Text JournalLineText(const JournalLine& line);
// False for anything but a whole journal (the header, then lines each whole),
// with the reason in why; journal then holds nothing. Besides the grammar it
// refuses what no run of this program writes: a relative path, a ".." piece,
// a kept name outside its target's folder, a key outside the uninstall list,
// a value line before its key.
bool ParseRunJournal(std::string_view text, RunJournal& journal, Text* why);

// The name a replaced file is kept under while the run lasts: in the target's
// own folder, so that keeping it is a rename, never a copy. random: 8 bytes
// from the system's random source, drawn for this name alone, so that no
// user who sees one kept name can foresee the next.
Text AsideName(const Text& target, const uint8_t random[8]);
// An "aside" line's mark of a file's identity: what a rename keeps.
Text FileIdentityMark(uint32_t volume, uint64_t index);
constexpr size_t kIdentityMarkSize = 24;

// A proof of no bytes at all is written before the journal is made: a journal
// found with it holds nothing the run did (it acts only after its first real
// proof), so it and the proof are removed, by Setup's next start or by the
// uninstaller.
constexpr size_t kBegunLength = 0;

// Below HKEY_LOCAL_MACHINE, where only administrators write: one value per
// unfinished journal, named by its path, holding JournalProofText of its
// proven bytes. Not the product's uninstall entry: a first install or a
// script without one has no entry, and the rollback removes an entry the run
// made, which would take the proof of an unfinished rollback with it.
constexpr char kJournalProofKey[] = "SOFTWARE\\MorvelSetup\\RunJournals";

// The proof of a journal's first length bytes: "<length> <sha256>".
Text JournalProofText(std::string_view provenBytes);
// The length of the prefix of bytes that proof vouches for; false when the
// proof is malformed, longer than bytes, or names other bytes.
bool ProvenJournalLength(std::string_view proof, std::string_view bytes, size_t* length);

enum class RollbackStep : char {
    DeleteKey,     // path
    DeleteValue,   // key, path (the value's name)
    SetString,     // key, path, other
    SetDword,      // key, path, number
    DeleteFile,    // path
    MoveBack,      // other (the kept file) over path, when it is the file mark names
    RemoveFolder,  // path, when empty
    DeleteKept,    // path: a finished run's kept file; one still held goes at the next restart
};

struct RollbackAction {
    RollbackStep step = RollbackStep::DeleteFile;
    Text path;
    Text other;
    Text key;
    uint32_t number = 0;
    Text mark;
};

// Tells whether a file or folder exists now.
using ExistsNow = bool (*)(const Text& path, void* context);
using RollbackSink = void (*)(const RollbackAction& action, void* context);

// What puts the machine back as it was before the journalled run, in order:
// the registry, then the files the run made, then the kept files moved back,
// then the folders it made, deepest first. Each action is decided on what
// exists now, so that running the plan again after it was cut short does what
// is left and nothing more (an intent never carried out changes nothing).
// Each action goes to sink as it is decided; both calls get context.
// A journal that ends in "done" is never put back: its plan only deletes the
// kept files that are still there (the run's end rolls forward).
void PlanRollback(const RunJournal& journal, ExistsNow exists, RollbackSink sink, void* context);
