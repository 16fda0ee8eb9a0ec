// SetupVariables: one string per variable letter ("~a" .. "~z", "~1"), the path
// values the uninstall log records, and the expansion of references in values.
#pragma once

#include "support/text.h"

struct SetupVariablesRecord {
    Text a;  // destination folder (also read as ~e)
    Text b;  // base folder name
    Text c;  // common folder
    Text g;  // Programs folder of the Start menu
    Text i;  // program folder (group name below ~g)
    Text n;  // application name
    Text o;  // folder of the uninstaller and the uninstall log
    Text p;  // program-files base folder (also read as ~1)
    Text t;  // System folder
    Text u;  // uninstall entry name
    Text v;  // VST plug-ins folder
    Text w;  // Windows folder
    Text k;  // Common Files folder of the install mode's view; set only with an [Options] ~x line
};

// What the uninstall log records for the path letters a, i, o, t, w.
struct PathLogValuesRecord {
    Text a, i, o, t, w;
};

extern SetupVariablesRecord SetupVariables;
extern PathLogValuesRecord PathLogValues;
// The InstallLocation of the entry v.u that UninstallLookup last read: the
// folder of the installation a run upgrades; empty without one.
extern Text PreviousInstallLocation;

// The variable a reference letter reads in v, or nullptr for a letter without
// one (letters are folded to lower case; 'e' reads a, '1' reads p).
const Text* VariableForLetter(const SetupVariablesRecord& v, char letter);
// The same in the installer's own record.
const Text* VariableForLetter(char letter);

// Replaces every "~" + letter by its variable in v; see the setup script format.
Text ExpandVariables(const Text& text, const SetupVariablesRecord& v);
// The same with the installer's own record.
Text ExpandVariables(const Text& text);
// Sets ~p and ~c of v from what the registry holds for the entry v.u (an
// earlier installation's folders, else the machine's), and ~v, always the
// machine's VST plug-ins folder.
void UninstallLookup(SetupVariablesRecord& v);
void DataFolderLookup();
enum class InstallMode : char;
// Sets ~k of v: the Common Files folder in the registry view now in use, where
// "~k\VST3" is the VST3 folder of the mode's kind; empty in the legacy mode.
void CommonFilesLookup(SetupVariablesRecord& v, InstallMode mode);

// The registry key of an earlier installation registered under name:
// "SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\" + name.
Text UninstallKey(const Text& name);

enum class ScriptPass;
// One [Paths] line: the start-up pass sets the variable and its log value, the
// install pass records the folders the user chose in the wizard. False for a
// key letter that is no path.
bool ApplyPathsLine(ScriptPass pass, char keyLetter, const Text& value);
