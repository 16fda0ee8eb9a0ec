#include "script/setup_variables.h"

#include "script/install_mode_rules.h"
#include "script/script_grammar.h"
#include "script/setup_script.h"
#include "state/ids_and_texts.h"

#include "support/paths.h"
#include "support/registry.h"
#include "support/strings.h"
#include "support/utf8.h"

SetupVariablesRecord SetupVariables;
PathLogValuesRecord PathLogValues;
Text PreviousInstallLocation;

namespace {

const char kCurrentVersionKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

Text ReadMachine(const Text& key, const char* value) {
    return RegReadString(RegRoot::LocalMachine, key, value);
}

}  // namespace

char VariableLetter(char letter) {
    switch (LowerChar(letter)) {
    case 'a': case 'e': return 'a';
    case 'p': case '1': return 'p';
    case 'b': case 'c': case 'g': case 'i': case 'k': case 'n': case 'o': case 't': case 'u': case 'v': case 'w':
        return LowerChar(letter);
    default: return '\0';
    }
}

const Text* VariableForLetter(char letter) { return VariableForLetter(SetupVariables, letter); }

const Text* VariableForLetter(const SetupVariablesRecord& v, char letter) {
    switch (VariableLetter(letter)) {
    case 'a': return &v.a;
    case 'b': return &v.b;
    case 'c': return &v.c;
    case 'g': return &v.g;
    case 'i': return &v.i;
    case 'k': return &v.k;
    case 'n': return &v.n;
    case 'o': return &v.o;
    case 'p': return &v.p;
    case 't': return &v.t;
    case 'u': return &v.u;
    case 'v': return &v.v;
    case 'w': return &v.w;
    default: return nullptr;
    }
}

Text ExpandVariables(const Text& text) { return ExpandVariables(text, SetupVariables); }

Text ExpandVariables(const Text& text, const SetupVariablesRecord& v) {
    Text result;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i++];
        if (c != '~') {
            result += c;
            continue;
        }
        if (i == text.size()) break;  // a "~" at the very end is dropped
        if (const Text* value = VariableForLetter(v, text[i])) result += *value;
        ++i;
        // "~v\~b" then joins with exactly one "\" whether or not ~v ends in one.
        if (result.back() == '\\') result.DropBack();
    }
    return result;
}

Text UninstallKey(const Text& name) {
    return kUninstallKeyPrefix + name;
}

void UninstallLookup(SetupVariablesRecord& v) {
    const Text key = UninstallKey(v.u);
    const Text programFiles = ReadMachine(kCurrentVersionKey, "ProgramFilesDir");
    // Whatever an earlier installation registered: release 2's "~v\~b" must
    // name the folder release 1's did, not the root of the current drive.
    v.v = ReadMachine("SOFTWARE\\VST", "VSTPluginsPath");
    if (v.v.empty()) v.v = programFiles + "\\Vst";
    PreviousInstallLocation = ReadMachine(key, "InstallLocation");
    v.p = ReadMachine(key, "LastInstallPath");
    if (v.p.empty()) {
        v.p = programFiles;
        if (!v.b.empty()) v.p = v.p + "\\" + v.b;
    }

    v.c = ReadMachine(key, "UninstallString");
    // The last character is not examined: a lone trailing "\" is no folder.
    // At most the 255 characters right after the "\" go; any beyond them stay.
    // Characters, not bytes: a UTF-8 name loses whole characters.
    for (size_t k = v.c.size() >= 2 ? v.c.size() - 1 : 0; k-- > 0;) {
        if (v.c[k] == '\\') {
            v.c = v.c.Sub(0, k + 1) + v.c.Sub(k + 1 + Utf8PrefixBytesFrom(v.c, k + 1, 255));
            return;
        }
    }
    v.c = ReadMachine(kCurrentVersionKey, "CommonFilesDir");
    if (!v.b.empty()) v.c = v.c + "\\" + v.b;
}

void CommonFilesLookup(SetupVariablesRecord& v, InstallMode mode) {
    // Without the line ~k stays empty, as every unknown letter always was.
    v.k = mode == InstallMode::Legacy ? Text() : ReadMachine(kCurrentVersionKey, "CommonFilesDir");
}

void DataFolderLookup() {
    Text folder = RegReadString(RegRoot::CurrentUser, "Software\\TarnelEngine\\TarnelEngine", "DataDirectory");
    if (folder.empty())
        folder = RegReadString(RegRoot::CurrentUser, "Software\\Tarnelsoft\\Divoruvoraviv", "DataDirectory");
    SetupVariables.p = folder.empty() ? Text("C:") : folder;
}

bool ApplyPathsLine(ScriptPass pass, char keyLetter, const Text& value) {
    SetupVariablesRecord& v = SetupVariables;
    PathLogValuesRecord& log = PathLogValues;
    if (pass == ScriptPass::InstallPass) {
        if (keyLetter == 'a') log.a = v.a;
        if (keyLetter == 'i') log.i = v.i;
        // Read again, so that "~o=~a" follows the destination the run uses (/D= or the wizard's).
        if (keyLetter == 'o') v.o = ExpandVariables(value);
        return keyLetter == 'a' || keyLetter == 'i' || keyLetter == 'o' || keyLetter == 't' || keyLetter == 'w';
    }
    switch (keyLetter) {
    case 'a': v.a = ExpandVariables(value); log.a = value; break;
    case 'i': {
        Text registered = ReadMachine(UninstallKey(v.u), "LastIconPath");
        v.i = registered.empty() ? ExpandVariables(value) : registered;
        log.i = registered.empty() ? value : registered;
        break;
    }
    case 'o': v.o = ExpandVariables(value); log.o = value; break;
    case 't': v.t = ExpandVariables(value); log.t = value; break;
    case 'w': v.w = ExpandVariables(value); log.w = value; break;
    default: return false;
    }
    return true;
}
