// What becomes of one file an install record names, decided from what is
// known of it: its own record's size and time, the other installations'
// records, what a removal of this engine left behind for the others, and a
// rename that waits for the restart.
#pragma once

#include <cstdint>
#include <string_view>

#include "support/text.h"

enum class PlanStep {
    Delete,     // the file, shortcut or folder goes
    Keep,       // a file changed after the installation: it stays, and the run says so
    Shared,     // a file another installation's record still names: it stays for the last one
    HandOver,   // as Shared, and the file is this installation's: its size and time are left for the last one
    AtRestart,  // a file whose new version waits for the restart: both go then
    Refuse,     // an item the removal may not touch: an error line
};

struct RecordedFileFacts {
    bool ownMatches = false;        // the size and time are the ones this record gives
    bool namedElsewhere = false;    // another installation's record names the path (proven or not)
    bool writtenElsewhere = false;  // a proven record of another installation gives the size and time
    bool leftByRemoval = false;     // a removal left these size and time as another installation's file
    bool renameWaits = false;       // a pending line, and the recorded version waits to be renamed onto it
};
PlanStep RecordedFileStep(const RecordedFileFacts& facts);

// HKEY_LOCAL_MACHINE, where only administrators write: one value per file a
// removal kept for another installation although it had written it, named
// by the file's canonical path, the data its size and time then.
constexpr char kSharedFilesKey[] = "SOFTWARE\\MorvelSetup\\SharedFiles";
// "<size> <FAT date and time, UTC>", the form those values and the stamps of
// proven records are compared in.
Text FileStampText(uint64_t size, uint32_t utcTime);

// HKEY_LOCAL_MACHINE's renames that wait for the restart.
constexpr char kSessionManagerKey[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";
constexpr char kPendingRenamesValue[] = "PendingFileRenameOperations";
// The file the last of renames (the value's strings, "\0" after each: from,
// then to, "!" before it to replace, "\??\" before both, an empty to for a
// deletion) moves onto target at the restart; empty when none does.
Text WaitingRenameSource(std::string_view renames, const Text& target);
// Whether a deletion waits at the restart for something below folder (an
// earlier removal's file or folder), after which the folder may go as well.
bool DeletionWaitsBelow(std::string_view renames, const Text& folder);
