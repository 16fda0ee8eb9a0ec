#include "install/shortcuts.h"

#include "install/run_failures.h"
#include "install/shortcut_rules.h"
#include "platform/platform.h"
#include "script/setup_script.h"
#include "script/setup_variables.h"
#include "support/files.h"
#include "support/paths.h"
#include "support/registry.h"
#include "support/strings.h"
#include "uninstall_data/install_record.h"
#include "uninstall_data/log_format.h"

// The platform's code for a name longer than the system accepts.
constexpr uint32_t kErrFilenameTooLong = 206;

void CreateShortcut(const Text& linkFile, const Text& target, const Text& arguments, InstallRecord* record) {
    Text failed;
    if (uint32_t code = CreateDirectoryPath(FilePathPart(linkFile), &failed, record ? RecordCreatedFolder : nullptr, record))
        ReportFolderFailure(failed, code);
    if (!LinkNameFits(linkFile)) {
        ReportRunFailure("Cannot create shortcut " + linkFile, kErrFilenameTooLong);
        return;
    }
    Text quoted = QuotedArguments(arguments);
    PlatError result = PlatSaveShellLink(linkFile.c_str(), target.c_str(), FileDirPart(target).c_str(),
                                         quoted.empty() ? nullptr : quoted.c_str());
    if (result != 0)
        ReportRunFailure("Cannot create shortcut " + linkFile, result);
    else if (record)
        AddRecordItem(*record, RecordKind::Shortcut, linkFile);
}

void MakeProgramGroup(const IconChoices& choices, InstallRecord* record) {
    const GroupIconEntry* icons = SetupScript.GroupIconTable;
    if (choices.group) {
        if (SetupScript.GroupIconsDropped > 0)
            ReportRunFailure(IntToText(SetupScript.GroupIconsDropped) +
                                 " [GroupIcons] lines beyond the first 51 got no shortcut", 0);
        for (int32_t k = 0; k < SetupScript.GroupIconCount; ++k)
            if (!icons[k].LinkName.empty())
                CreateShortcut(GroupLinkFile(SetupVariables.g, icons[k]), icons[k].LinkTarget, icons[k].LinkArguments,
                               record);
    }
    // An empty table still makes the icon from a blank first entry, as it always has.
    const GroupIconEntry& first = icons[0];
    for (int k = 0; k < kSpecialIconCount; ++k) {
        if (!choices.special[k]) continue;
        uint32_t code = 0;
        Text folder = SpecialFolderPath(kSpecialIcons[k].folder, &code);
        // Without its folder the name would be relative and land in the package folder.
        if (folder.empty())
            ReportRunFailure("Cannot find the folder for the shortcut " + first.LinkName, code);
        else
            CreateShortcut(SpecialLinkFile(folder, first), first.LinkTarget, first.LinkArguments, record);
    }
}
