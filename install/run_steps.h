// The steps of an install run, decided from the script in the run's order and
// handed to a sink: the run's sink does them, isutool's plan prints them, so
// that a step cannot be added, dropped or moved in one and not in the other.
// Window-free.
#pragma once

#include <cstdint>

#include "script/setup_script.h"
#include "state/icon_choices.h"
#include "support/text.h"

enum class RunStep {
    Files,              // the copy step: the destination's folders, then the files (WalkCopySteps)
    Shortcuts,          // the program group and the special icons (WalkShortcutSteps)
    NoUninstallSupport, // the script asks for no entry, log or record: nothing to do, a plan says so
    Entry,              // the uninstall entry's values
    Log,                // the uninstall log
    Record,             // the install record, merged with an earlier one
    Digest,             // the entry's digests of the log and the record as written
    Launch,             // the installed program started (LaunchStepFor)
};

// Returns false to stop the run there (a package that cannot be read).
using RunStepSink = bool (*)(RunStep step, void* context);

// silent: a silent run never starts what it installed.
void WalkRunSteps(const SetupScriptRecord& script, bool silent, RunStepSink sink, void* context);

enum class ShortcutStepKind {
    Dropped,   // [GroupIcons] lines beyond the table: count of them, no shortcut
    Link,      // one shortcut file: link, made from icon; inGroup for the program group's
    NoFolder,  // a ticked special icon whose folder the system does not name: icon, code
};

struct ShortcutStep {
    ShortcutStepKind kind;
    Text link;
    const GroupIconEntry* icon = nullptr;
    bool inGroup = false;
    int32_t count = 0;
    uint32_t code = 0;
};

using ShortcutStepSink = void (*)(const ShortcutStep& step, void* context);

// The shortcuts the boxes ask for, in the order they are made: the group's
// below programsFolder (~g), then the special icons from the first entry.
void WalkShortcutSteps(const SetupScriptRecord& script, const Text& programsFolder, const IconChoices& choices,
                       ShortcutStepSink sink, void* context);

// The Launch step's program: empty program when the first entry names none
// (no entry, or a wildcard pattern). The sink starts it only when it is there.
struct LaunchStep {
    Text program;     // the full path, tested before the start
    Text fileName;    // relative to folder
    Text parameters;  // for the started program, naming installer
    Text folder;
};
LaunchStep LaunchStepFor(const SetupScriptRecord& script, const Text& installer);
