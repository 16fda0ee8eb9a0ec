#include "script/interpreter.h"

#include "script/locate.h"
#include "script/script_line.h"
#include "script/setup_variables.h"
#include "support/error_box.h"
#include "support/paths.h"
#include "support/registry.h"
#include "support/strings.h"
#include "state/setup_state.h"

SetupScriptRecord SetupScript;

namespace {

Text StartupScript;
bool HaveStartupScript = false;

char UpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsOne(const Text& value) { return value == "1"; }

void ApplyAppNameLine(const KeyValueLine& line) {
    switch (line.keyLetter) {
    case 'n': SetupVariables.n = line.value; break;
    case 'h': SetupScript.FooterText = line.value; break;
    case 'b': SetupVariables.b = line.value; break;
    case 'u': SetupVariables.u = line.value; UninstallLookup(SetupVariables); break;
    case '1': DataFolderLookup(); break;
    default: break;
    }
}

void AddFileEntry(const KeyValueLine& line) {
    SetupScriptRecord& s = SetupScript;
    // Entries past the table are dropped and counted so that the install run can
    // say so; writing on would run over the fixed table.
    if (s.FileCount >= kTableSlots) {
        ++s.FilesDropped;
        return;
    }
    FileEntry entry;
    Text key = line.key;
    if (key[0] == '!' || key[0] == '#' || key[0] == '^') {
        entry.CopyFlag = key[0];
        key = key.Sub(1);
    }
    entry.DestLetter = line.value.size() >= 2 ? LowerChar(line.value[1]) : '\0';
    entry.DestFolder = ExpandVariables(line.value);
    entry.SourceBase = ReplaceFileExt(key, Text());
    entry.SourceExt = FileExtPart(key);
    s.FileTable[s.FileCount++] = entry;
}

void AddGroupIconEntry(const KeyValueLine& line) {
    SetupScriptRecord& s = SetupScript;
    if (s.GroupIconCount >= kTableSlots) {
        ++s.GroupIconsDropped;
        return;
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
}

void ApplySpecialIconLine(const KeyValueLine& line) {
    int slot = 0;
    switch (line.keyLetter) {
    case 's': slot = kSlotStartupIcon; break;
    case 'd': slot = kSlotDesktopIcon; break;
    case 'm': slot = kSlotStartMenuIcon; break;
    case 'r': slot = kSlotProgramsMenuIcon; break;
    default: return;
    }
    SetupState.ControlStates[slot] = UpperChar(line.value[0]);
}

void ApplyOptionLine(const KeyValueLine& line) {
    SetupScriptRecord& s = SetupScript;
    switch (line.keyLetter) {
    case 'f': s.SkipDestination = IsOne(line.value); break;
    case 'z': s.NoShortcuts = IsOne(line.value); break;
    case 'u': s.NoUninstallInfo = IsOne(line.value); break;
    case 'y': s.LaunchMode = line.value[0]; break;
    case 'l': s.ExtraLogValue = ExpandVariables(line.value); break;
    default: break;
    }
}

// Taken as written, like the name in [AppName]: these are texts for people.
void ApplyVersionLine(const KeyValueLine& line) {
    VersionInfo& v = SetupScript.Version;
    switch (line.keyLetter) {
    case 'v': v.DisplayVersion = line.value; break;
    case 'p': v.Publisher = line.value; break;
    case 'h': v.AboutUrl = line.value; break;
    default: break;
    }
}

void ApplyKeyValue(ScriptPass pass, char section, const KeyValueLine& line) {
    switch (section) {
    case 'A': ApplyAppNameLine(line); break;
    case 'P': ApplyPathsLine(pass, line.keyLetter, line.value); break;
    case 'F': AddFileEntry(line); break;
    case 'G': AddGroupIconEntry(line); break;
    case 'S': ApplySpecialIconLine(line); break;
    case 'O': ApplyOptionLine(line); break;
    case 'V': ApplyVersionLine(line); break;
    default: break;
    }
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
        if (IsReadableLine(line)) {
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

bool ScriptFound() { return HaveStartupScript; }

void InterpretScript(ScriptPass pass) {
    SetupVariables.g = SpecialFolderPath(kCsidlPrograms);
    // The install pass reads the text start-up read, not the file again: a
    // second copy started from the same folder rewrites "Install.isu" and
    // deletes it when it ends.
    if (pass == ScriptPass::StartupPass) {
        StartupScript = Text();
        HaveStartupScript = ReadChosenScript(StartupScript);
    } else if (!HaveStartupScript) {
        ShowErrorBox(kSetupErrorBox, "Missing Setup ISU file");
    }
    if (!HaveStartupScript) return;
    MemorySource source{StartupScript.data(), StartupScript.size(), 0};
    LineReader reader;
    StartLineReader(reader, ReadFromMemory, &source);
    InterpretScriptLines(pass, reader);
}
