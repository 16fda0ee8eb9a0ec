// SetupScript: what the interpreter keeps of the setup script (the text itself
// is not kept): welcome and footer texts, the file and shortcut tables, options.
#pragma once

#include <cstdint>

#include "script/install_mode_rules.h"
#include "state/icon_choices.h"
#include "support/text.h"
#include "support/utf8.h"

constexpr int kTableSlots = 51;

struct FileEntry {
    char CopyFlag = ' ';    // '!', '#', '^' or ' '
    char DestLetter = '\0'; // second character of the value, lower-cased
    Text DestFolder;        // the value, expanded
    Text SourceBase;        // the key without its extension
    Text SourceExt;         // the key's extension with its dot
};

struct GroupIconEntry {
    char IconFlag = ' ';  // '!' or ' '
    Text LinkName;
    Text LinkFolder;
    Text LinkTarget;
    Text LinkArguments;
};

// "[Version]": what the list of installed programs shows beside the name.
struct VersionInfo {
    Text DisplayVersion;  // ~v
    Text Publisher;       // ~p
    Text AboutUrl;        // ~h
};

struct SetupScriptRecord {
    Text WelcomeText;
    Text FooterText;
    FileEntry FileTable[kTableSlots];
    int32_t FileCount = 0;
    GroupIconEntry GroupIconTable[kTableSlots];
    int32_t GroupIconCount = 0;
    // Entries beyond the 51 slots that the last pass had to drop.
    int32_t FilesDropped = 0;
    int32_t GroupIconsDropped = 0;
    bool SkipDestination = false;
    bool NoShortcuts = false;
    bool NoUninstallInfo = false;
    char LaunchMode = '0';
    // [SpecialIcons]: each box's first letter in upper case, in slot order:
    // '1' ticked at first, 'H' hidden, anything else shown and not ticked.
    char SpecialIconMarks[kSpecialIconCount] = {'0', '0', '0', '0'};
    Text ExtraLogValue;
    // What the script was written in; every text above is UTF-8 either way.
    TextEncoding ScriptEncoding = TextEncoding::Legacy;
    VersionInfo Version;
    // [Options] ~x: read before the other lines, since the [AppName] lookups
    // that come before it read the registry view it chooses.
    InstallMode Mode = InstallMode::Legacy;
    // [Options] ~r=1: the run keeps what it replaces until it has finished,
    // and a failure, a cancel or a power cut puts the machine back as it was.
    bool Rollback = false;
    // [Options] ~d=1: an upgrade removes what the previous release installed
    // (its proven record) and this one does not ship, unless changed since.
    bool DropUnshipped = false;
};

extern SetupScriptRecord SetupScript;

// ModePass reads the [Options] ~x line alone, before each of the other two.
enum class ScriptPass { StartupPass, InstallPass, ModePass };

// Reads the chosen script (Setup.isu, else Install.isu) at start-up and fills
// SetupScript and SetupVariables; the install pass reads the same text again.
void InterpretScript(ScriptPass pass);
// False when the last pass found no script to read (after its "Setup Error" box).
bool ScriptFound();
// Turns the platform's 64-bit views on or off as the script's mode and this
// Windows decide, and sets ~k; the interpreter calls it before each pass.
void ApplyInstallMode();
// A 64-bit-only package on 32-bit Windows: the run stops before anything is written.
bool InstallModeRefused();
// What the install record says of the mode: 0 without an ~x line, else 64 or
// 32 for the views the run used.
int32_t InstallModeBits();
