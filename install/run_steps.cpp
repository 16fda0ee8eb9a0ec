/*
 * Walks the install run's steps and its shortcut steps, and fills in the launch details, as plain
 * data. Each walk hands its steps to a caller's sink together with a context pointer. WalkRunSteps
 * stops as soon as the sink returns false; WalkShortcutSteps calls its sink for every step without
 * stopping. Group links come before the special icons, and every special icon uses the first group
 * icon entry.
 */
#include "install/run_steps.h"

#include "install/launch_rules.h"
#include "install/shortcut_rules.h"
#include "support/registry.h"
#include "uninstall_data/log_format.h"

void WalkRunSteps(const SetupScriptRecord& script, bool silent, RunStepSink sink, void* context) {
    if (!sink(RunStep::Files, context)) return;
    if (!script.NoShortcuts && !sink(RunStep::Shortcuts, context)) return;
    if (script.NoUninstallInfo) {
        if (!sink(RunStep::NoUninstallSupport, context)) return;
    } else {
        // The four uninstall steps go in this fixed order, and any false from the sink ends the
        // walk.
        for (RunStep step : {RunStep::Entry, RunStep::Log, RunStep::Record, RunStep::Digest})
            if (!sink(step, context)) return;
    }
    // Deployments never start what they install.
    if (WantsLaunch(script.LaunchMode) && !silent) sink(RunStep::Launch, context);
}

void WalkShortcutSteps(const SetupScriptRecord& script, const Text& programsFolder, const IconChoices& choices,
                       ShortcutStepSink sink, void* context) {
    const GroupIconEntry* icons = script.GroupIconTable;
    if (choices.group) {
        // Dropped is reported once, with its count, before the group's links.
        if (script.GroupIconsDropped > 0) {
            ShortcutStep dropped{ShortcutStepKind::Dropped, Text()};
            dropped.count = script.GroupIconsDropped;
            sink(dropped, context);
        }
        for (int32_t k = 0; k < script.GroupIconCount; ++k) {
            // Entries without a link name make no step and no file.
            if (icons[k].LinkName.empty()) continue;
            ShortcutStep link{ShortcutStepKind::Link, GroupLinkFile(programsFolder, icons[k]), &icons[k]};
            link.inGroup = true;
            sink(link, context);
        }
    }
    // An empty table still makes the icon from a blank first entry, as it always has.
    const GroupIconEntry& first = icons[0];
    // Each chosen special icon needs its folder; a failed lookup becomes a NoFolder step that
    // carries the error code.
    for (int k = 0; k < kSpecialIconCount; ++k) {
        if (!choices.special[k]) continue;
        uint32_t code = 0;
        Text folder = SpecialFolderPath(kSpecialIcons[k].folder, &code);
        // Without its folder the name would be relative and land in the package folder.
        if (folder.empty()) {
            ShortcutStep none{ShortcutStepKind::NoFolder, Text(), &first};
            none.code = code;
            sink(none, context);
        } else {
            sink(ShortcutStep{ShortcutStepKind::Link, SpecialLinkFile(folder, first), &first}, context);
        }
    }
}

LaunchStep LaunchStepFor(const SetupScriptRecord& script, const Text& installer) {
    LaunchStep step;
    // With no files there is nothing to launch, so the step stays at its defaults.
    if (script.FileCount < 1) return step;
    const FileEntry& first = script.FileTable[0];
    step.program = LaunchProgramPath(first);
    step.fileName = LaunchFileName(first);
    step.parameters = LaunchParameters(installer);
    step.folder = first.DestFolder;
    return step;
}
