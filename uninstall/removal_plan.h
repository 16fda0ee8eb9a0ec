// What a removal deletes, in order, whichever source says so: the install
// record when there is one, else the log's lines matched against the disk.
// The removal run walks the plan and does nothing else of its own choosing.
#pragma once

#include <cstdint>
#include <vector>

#include "support/text.h"
#include "uninstall/recorded_file_rules.h"
#include "uninstall/removal_rules.h"
#include "uninstall/shared_file_rules.h"
#include "uninstall_data/install_record.h"
#include "uninstall_data/log_reader.h"

struct PlanItem {
    PlanStep step = PlanStep::Delete;
    Text path;   // all but Refuse; a folder ends in "\"
    Text error;  // Refuse: the error line's text
    // A help file: the viewer's .gid and .FTS beside it go once it is gone.
    bool helpCompanions = false;
    // The record's item (refused ones too), written again for a second run when
    // it cannot go; nullptr for the log's.
    const RecordItem* recorded = nullptr;
};

struct RemovalPlan {
    bool fromRecord = false;
    std::vector<PlanItem> files;      // then the uninstaller beside the log, when the log alone says what goes
    std::vector<PlanItem> shortcuts;
    std::vector<PlanItem> folders;    // deepest first
    // Record items a second run needs whatever happens: the entry and the destinations.
    std::vector<const RecordItem*> alwaysLeft;
};

// The facts besides the source that a plan depends on.
struct PlanContext {
    const RemovalFolders& folders;
    Text ownPath;                    // the uninstaller the removal is about
    bool othersInLogFolder = false;  // another product's log shares ~o and its uninstaller
    void (*tick)() = nullptr;        // once per file looked at
    // The log the record belongs to: an item in the Windows or System folder
    // needs one of its lines as well. nullptr: none asked.
    const UninstallLogRecord* log = nullptr;
    // The files other installations' records name; nullptr: none looked for.
    NamedPaths* elsewhere = nullptr;
    // The renames waiting for the restart (WaitingRenameSource's form), read
    // when the record has pending lines; nullptr: none.
    const Text* renames = nullptr;
    // A removal left files for other installations (kSharedFilesKey exists).
    bool leftStamps = false;
};

// Exactly what the record names, as far as the rules accept it; the record
// must outlive the plan.
RemovalPlan PlanFromRecord(const InstallRecord& record, const PlanContext& context);
// What the log's lines match on the disk now, the files changed since the log
// was written kept; the folders its lines name, and its shortcuts.
RemovalPlan PlanFromLog(const UninstallLogRecord& log, const PlanContext& context);
