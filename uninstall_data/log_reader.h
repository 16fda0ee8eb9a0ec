// The uninstall log as the uninstaller reads it back: the ".uns" file that the
// install run writes, line for line, read with the installer's line reader.
#pragma once

#include <cstdint>

#include "script/line_reader.h"
#include "script/setup_script.h"
#include "support/text.h"
#include "uninstall_data/log_format.h"

// Every file line of a full script: 51 entries, each help file with its two companions, and the log.
constexpr int32_t kLogFileSlots = kTableSlots * 3 + 1;

struct LogFileLine {
    Text pattern;  // relative to the folder of the letter, as the script wrote it
    char letter;   // lower case
};

struct LogIconLine {
    Text name;
    bool marked;  // written with "!"
};

struct LogSpecialLine {
    char letter;  // s, d, m or r
    Text name;
};

// The keys' values, then the lines of the other sections.
struct UninstallLogRecord : LogValues {
    LogFileLine files[kLogFileSlots];
    int32_t fileCount = 0;
    bool groupSection = false;
    LogIconLine icons[kTableSlots];
    int32_t iconCount = 0;
    LogSpecialLine specials[kSpecialIconCount];
    int32_t specialCount = 0;
    // When the log file was last written (FAT date << 16 | time, local): the end of the install run.
    uint32_t writtenAt = 0;
};

enum class LogStatus { Ok, Missing, Unreadable, Damaged };

// Checks the lines against the log's fixed shape; anything else is Damaged,
// with the offending line in `why`.
LogStatus ParseUninstallLog(LineReader& reader, UninstallLogRecord& log, Text* why);
LogStatus ReadUninstallLog(const Text& path, UninstallLogRecord& log, Text* why);
