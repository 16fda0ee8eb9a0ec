#include "script/interpreter.h"

#include "script/locate.h"
#include "script/script_grammar.h"
#include "script/script_line.h"
#include "script/setup_variables.h"
#include "support/encoding.h"
#include "support/error_box.h"
#include "support/paths.h"
#include "support/registry.h"
#include "support/strings.h"
#include "state/setup_state.h"

SetupScriptRecord SetupScript;

namespace {

Text StartupScript;
bool HaveStartupScript = false;


bool IsOne(const Text& value) { return value == "1"; }

bool Contains(const char* letters, char c) {
    for (; *letters; ++letters) {
        if (*letters == c) return true;
    }
    return false;
}

bool ApplyAppNameLine(ScriptPass, const KeyValueLine& line) {
    switch (line.keyLetter) {
    case 'n': SetupVariables.n = line.value; return true;
    case 'h': SetupScript.FooterText = line.value; return true;
    case 'b': SetupVariables.b = line.value; return true;
    case 'u': SetupVariables.u = line.value; UninstallLookup(SetupVariables); return true;
    case '1': DataFolderLookup(); return true;
    default: return false;
    }
}

bool ApplyPathsKey(ScriptPass pass, const KeyValueLine& line) {
    return ApplyPathsLine(pass, line.keyLetter, line.value);
}

bool AddFileEntry(ScriptPass, const KeyValueLine& line) {
    SetupScriptRecord& s = SetupScript;
    // Entries past the table are dropped and counted so that the install run can
    // say so; writing on would run over the fixed table.
    if (s.FileCount >= kTableSlots) {
        ++s.FilesDropped;
        return true;
    }
    FileEntry entry = FileEntryOfLine(line);
    entry.DestFolder = ExpandVariables(line.value);
    s.FileTable[s.FileCount++] = entry;
    return true;
}

bool AddGroupIconEntry(ScriptPass, const KeyValueLine& line) {
    SetupScriptRecord& s = SetupScript;
    if (s.GroupIconCount >= kTableSlots) {
        ++s.GroupIconsDropped;
        return true;
    }
    // A fresh entry: parts the value does not have must not keep what the
    // start-up pass left in this slot.
    GroupIconEntry entry;
    Text key = line.key;
    if (key[0] == '!') {
        entry.IconFlag = '!';
        key = key.Sub(1);
    }
    entry.LinkName = key;
    // Split after expansion, so a ">" inside a variable's value splits too.
    Text value = ExpandVariables(line.value);
    size_t first = value.Find('>');
    entry.LinkFolder = value.Sub(0, first);
    if (first != Text::npos) {
        size_t second = value.Find('>', first + 1);
        entry.LinkTarget = value.Sub(first + 1, second == Text::npos ? Text::npos : second - first - 1);
        if (second != Text::npos) entry.LinkArguments = value.Sub(second + 1);
    }
    s.GroupIconTable[s.GroupIconCount++] = entry;
    return true;
}

bool ApplySpecialIconLine(ScriptPass, const KeyValueLine& line) {
    int slot = 0;
    switch (line.keyLetter) {
    case 's': slot = kSlotStartupIcon; break;
    case 'd': slot = kSlotDesktopIcon; break;
    case 'm': slot = kSlotStartMenuIcon; break;
    case 'r': slot = kSlotProgramsMenuIcon; break;
    default: return false;
    }
    SetupScript.SpecialIconMarks[slot - kSlotStartupIcon] = UpperChar(line.value[0]);
    return true;
}

bool ApplyOptionLine(ScriptPass, const KeyValueLine& line) {
    SetupScriptRecord& s = SetupScript;
    switch (line.keyLetter) {
    case 'f': s.SkipDestination = IsOne(line.value); return true;
    case 'z': s.NoShortcuts = IsOne(line.value); return true;
    case 'u': s.NoUninstallInfo = IsOne(line.value); return true;
    case 'y': s.LaunchMode = line.value[0]; return true;
    case 'l': s.ExtraLogValue = ExpandVariables(line.value); return true;
    case 'x': s.Mode = InstallModeOfValue(line.value); return true;
    case 'r': s.Rollback = IsOne(line.value); return true;
    case 'd': s.DropUnshipped = IsOne(line.value); return true;
    default: return false;
    }
}

// Taken as written, like the name in [AppName]: these are texts for people.
bool ApplyVersionLine(ScriptPass, const KeyValueLine& line) {
    VersionInfo& v = SetupScript.Version;
    switch (line.keyLetter) {
    case 'v': v.DisplayVersion = line.value; return true;
    case 'p': v.Publisher = line.value; return true;
    case 'h': v.AboutUrl = line.value; return true;
    default: return false;
    }
}

// Every section the installer reads. Its letter chooses the row; a line whose
// key letter is not in the row's keys is ignored.
constexpr ScriptSection kScriptSections[] = {
    {'A', "[AppName]", "nhbu1", "", ApplyAppNameLine},
    {'P', "[Paths]", "aiotw", "*", ApplyPathsKey},
    {'F', "[Files]", nullptr, "*", AddFileEntry},
    {'G', "[GroupIcons]", nullptr, "*", AddGroupIconEntry},
    {'S', "[SpecialIcons]", "sdmr", "", ApplySpecialIconLine},
    {'O', "[Options]", "fzuylxrd", "l", ApplyOptionLine},
    {'V', "[Version]", "vph", "", ApplyVersionLine},
};

void ApplyKeyValue(ScriptPass pass, char section, const KeyValueLine& line) {
    const ScriptSection* row = FindScriptSection(section);
    if (!row || !SectionTakesKey(*row, line.keyLetter)) return;
    if (pass == ScriptPass::ModePass && !(row->letter == 'O' && line.keyLetter == 'x')) return;
    row->apply(pass, line);
}

// Every system call that later takes a script value stops at a NUL byte, so
// the interpreter stops there too: what is shown, copied and logged agree.
bool ReadLineText(LineReader& reader, Text& line) {
    if (!ReadScriptLine(reader, line)) return false;
    line = TextBeforeNul(line);
    return true;
}

// Takes the welcome text up to a one-character header such as "[1]", which is
// left in line for normal handling. Returns false at the end of the file.
bool ReadWelcomeText(ScriptPass pass, LineReader& reader, Text& line) {
    while (ReadLineText(reader, line)) {
        if (EndsWelcomeText(line)) return true;
        if (pass == ScriptPass::StartupPass) {
            SetupScript.WelcomeText += line;
            SetupScript.WelcomeText += "\r\n";
        }
    }
    return false;
}

}  // namespace

const ScriptSection* ScriptSectionsBegin() { return kScriptSections; }
const ScriptSection* ScriptSectionsEnd() { return kScriptSections + sizeof kScriptSections / sizeof kScriptSections[0]; }

const ScriptSection* FindScriptSection(char letter) {
    for (const ScriptSection* row = ScriptSectionsBegin(); row != ScriptSectionsEnd(); ++row) {
        if (row->letter == letter) return row;
    }
    return nullptr;
}

// A NUL letter would find the terminator of the list.
bool SectionTakesKey(const ScriptSection& section, char keyLetter) {
    return SectionIsTable(section) || (keyLetter != '\0' && Contains(section.keys, keyLetter));
}

bool SectionExpandsValue(const ScriptSection& section, char keyLetter) {
    return Contains(section.expandedKeys, '*') || (keyLetter != '\0' && Contains(section.expandedKeys, keyLetter));
}

void ApplyInstallMode() {
    PlatUseNativeView(DecideInstallMode(SetupScript.Mode, PlatIs64BitWindows()).nativeView);
    CommonFilesLookup(SetupVariables, SetupScript.Mode);
}

int32_t InstallModeBits() {
    if (SetupScript.Mode == InstallMode::Legacy) return 0;
    return DecideInstallMode(SetupScript.Mode, PlatIs64BitWindows()).nativeView ? 64 : 32;
}

bool InstallModeRefused() { return DecideInstallMode(SetupScript.Mode, PlatIs64BitWindows()).refuse; }

void InterpretScriptLines(ScriptPass pass, LineReader& reader) {
    SetupScript.FileCount = 0;
    SetupScript.GroupIconCount = 0;
    SetupScript.FilesDropped = 0;
    SetupScript.GroupIconsDropped = 0;
    char section = '\0';
    Text raw;
    bool haveLine = ReadLineText(reader, raw);
    while (haveLine) {
        Text line = CleanScriptLine(raw);
        if (IsReadableLine(line, SetupScript.ScriptEncoding)) {
            if (IsHeaderLine(line)) {
                section = SectionOfHeader(line);
                if (section == '0') {
                    haveLine = ReadWelcomeText(pass, reader, raw);
                    continue;
                }
            } else {
                KeyValueLine kv;
                if (SplitKeyValue(line, kv)) ApplyKeyValue(pass, section, kv);
            }
        }
        haveLine = ReadLineText(reader, raw);
    }
}

void InterpretScriptText(ScriptPass pass, const Text& text) {
    for (ScriptPass each : {ScriptPass::ModePass, pass}) {
        MemorySource source{text.data(), text.size(), 0};
        LineReader reader;
        StartLineReader(reader, ReadFromMemory, &source);
        if (each != ScriptPass::ModePass) ApplyInstallMode();
        InterpretScriptLines(each, reader);
    }
}

Text ScriptLinesText(const Text& bytes) {
    return ScriptTextAsUtf8(bytes, &SetupScript.ScriptEncoding);
}

bool ScriptFound() { return HaveStartupScript; }

void InterpretScript(ScriptPass pass) {
    SetupVariables.g = SpecialFolderPath(kCsidlPrograms);
    // The install pass reads the text start-up read, not the file again: a
    // second copy started from the same folder rewrites "Install.isu" and
    // deletes it when it ends.
    if (pass == ScriptPass::StartupPass) {
        StartupScript = Text();
        HaveStartupScript = ReadChosenScript(StartupScript);
        StartupScript = ScriptLinesText(StartupScript);
    } else if (!HaveStartupScript) {
        ShowErrorBox(kSetupErrorBox, "Missing Setup ISU file");
    }
    if (!HaveStartupScript) return;
    InterpretScriptText(pass, StartupScript);
}
