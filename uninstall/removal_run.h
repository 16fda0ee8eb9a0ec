// The removal itself: what the log lists goes, through the platform boundary,
// in a fixed order, every failure reported and none retried.
#pragma once

#include <cstdint>

#include "support/text.h"
#include "uninstall/removal_rules.h"
#include "uninstall_data/log_reader.h"

enum class RemovalLineKind { Step, Removed, Kept, Error };

struct RemovalReporter {
    // Every line as it happens; an Error line's text without its "ERROR: ".
    void (*line)(RemovalLineKind kind, const Text& text) = nullptr;
    // Once per file looked at, for a spinner.
    void (*tick)() = nullptr;
};

struct RemovalOutcome {
    int32_t removed = 0;
    int32_t kept = 0;
    int32_t errors = 0;
    int32_t atRestart = 0;  // files and folders left to the next restart
    // ownLater: the uninstaller's file and then the folders that held only it,
    // a folder with its "\", "\n" after each, for after that program has ended.
    Text afterOwnEnd;
    Text report;  // every line, "\r\n" after each, the closing line last
};

// logPath: the log that was read; ownPath: the uninstaller the removal is
// about, whose file and folder are left to the next restart when they are the
// installed ones, or with ownLater (a copy runs the removal) to afterOwnEnd.
// With the install record beside the log, exactly what it names goes; without
// one, what the log's lines match. Anything that fails leaves the log, the
// entry and a record of what is left, for a second run. silent: no program is
// started ("~y=u"), as nobody may be there to answer it.
RemovalOutcome RemoveInstallation(const UninstallLogRecord& log, const Text& logPath, const SystemFolders& system,
                                  const Text& ownPath, const RemovalReporter& reporter, bool silent = false,
                                  bool ownLater = false);
// The machine's folders that are never removed, for SystemFolders.
void AddKeptFolders(SystemFolders& system);
// The line an Error carries in the report.
Text ErrorLine(const Text& text);
