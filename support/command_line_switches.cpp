#include "support/command_line_switches.h"

#include "support/strings.h"

namespace {

struct SwitchRow {
    const char* text;  // ending in "=": the switch takes a value
    CommandSwitch which;
    unsigned programs;
};

constexpr SwitchRow kCommandSwitches[] = {
    {"/S", CommandSwitch::Silent, kSetupSwitches | kUninstallerSwitches},
    {"/LOG=", CommandSwitch::LogFile, kSetupSwitches | kUninstallerSwitches},
    // Takes the rest of the line; the installer's parser reads it from there.
    {"/D=", CommandSwitch::Destination, kSetupSwitches},
    // Written only by the uninstaller for its own copy (SelfCopyLink in uninstall/log_choice.h).
    {"/_COPYOF=", CommandSwitch::CopyOf, kUninstallerSwitches},
};

}  // namespace

CommandSwitch MatchSwitch(const Text& argument, SwitchProgram program, Text* value) {
    for (const SwitchRow& row : kCommandSwitches) {
        if (!(row.programs & program)) continue;
        Text text(row.text);
        bool takesValue = text.back() == '=';
        Text head = takesValue ? argument.Sub(0, text.size()) : argument;
        if (CompareTextNoCase(head, text) != 0) continue;
        if (value) *value = takesValue ? argument.Sub(text.size()) : Text();
        return row.which;
    }
    return CommandSwitch::None;
}
