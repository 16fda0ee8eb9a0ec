// A record item in the Windows or System folder, or below them, goes only
// when a [DelFiles] line of the log names it as well: there a record changed
// by a user would reach the machine's own files, and the lines are what the
// vendor's script installed.
#pragma once

#include "support/text.h"
#include "uninstall_data/log_reader.h"
#include "uninstall/removal_rules.h"

// full: an item's canonical path.
bool IsInSystemFolders(const Text& full, const RemovalFolders& folders);
// A line (not refused, not an exclusion) whose folder is full's and whose
// name part matches full's name, as the copy matched names.
bool NamedByALogLine(const Text& full, const UninstallLogRecord& log, const RemovalFolders& folders);
// "*" any run of characters, "?" one; case as Windows ignores it for ASCII;
// "*.*" matches a name without a dot too.
bool NameMatches(const Text& pattern, const Text& name);
