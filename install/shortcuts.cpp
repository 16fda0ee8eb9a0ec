/*
 * Turns the shortcut steps that WalkShortcutSteps decides into shell links. Each failure becomes a
 * run failure line and the walk goes on. CreateShortcut first makes the link's folder path, then
 * saves the link. It adds folders and the link to the record only when a record is passed.
 */
#include "install/shortcuts.h"

#include "install/run_failures.h"
#include "install/run_steps.h"
#include "install/shortcut_rules.h"
#include "platform/platform.h"
#include "script/setup_script.h"
#include "script/setup_variables.h"
#include "support/files.h"
#include "support/paths.h"
#include "support/strings.h"
#include "uninstall_data/install_record.h"

void CreateShortcut(const Text& linkFile, const Text& target, const Text& arguments, InstallRecord* record) {
    Text failed;
    // A folder that cannot be made is reported, but the save is still tried, and a failed save is
    // then reported too.
    if (uint32_t code = CreateDirectoryPath(FilePathPart(linkFile), &failed, record ? RecordCreatedFolder : nullptr, record))
        ReportFolderFailure(failed, code);
    if (!LinkNameFits(linkFile)) {
        ReportRunFailure("Cannot create shortcut " + linkFile, kErrFilenameTooLong);
        return;
    }
    Text quoted = QuotedArguments(arguments);
    // The working folder is the target's folder; with no arguments, null is passed so that the
    // link gets none.
    PlatError result = PlatSaveShellLink(linkFile.c_str(), target.c_str(), FileDirPart(target).c_str(),
                                         quoted.empty() ? nullptr : quoted.c_str());
    if (result != 0)
        ReportRunFailure("Cannot create shortcut " + linkFile, result);
    else if (record)
        AddRecordItem(*record, RecordKind::Shortcut, linkFile);
}

namespace {

void MakeShortcutStep(const ShortcutStep& step, void* record) {
    switch (step.kind) {
    case ShortcutStepKind::Dropped:
        ReportRunFailure(IntToText(step.count) + " [GroupIcons] lines beyond the first 51 got no shortcut", 0);
        break;
    case ShortcutStepKind::Link:
        // The record arrives through the sink's void context, as MakeProgramGroup passes it, and
        // may be null.
        CreateShortcut(step.link, step.icon->LinkTarget, step.icon->LinkArguments, static_cast<InstallRecord*>(record));
        break;
    case ShortcutStepKind::NoFolder:
        ReportRunFailure("Cannot find the folder for the shortcut " + step.icon->LinkName, step.code);
        break;
    }
}

}  // namespace

void MakeProgramGroup(const IconChoices& choices, InstallRecord* record) {
    WalkShortcutSteps(SetupScript, SetupVariables.g, choices, MakeShortcutStep, record);
}
