#include "tools/isutool/check.h"

#include <cstring>

#include "script/line_reader.h"
#include "script/script_line.h"
#include "script/setup_script.h"
#include "script/setup_variables.h"

namespace {

const char* SectionName(char section) {
    switch (section) {
    case 'A': return "[AppName]";
    case 'P': return "[Paths]";
    case 'F': return "[Files]";
    case 'G': return "[GroupIcons]";
    case 'S': return "[SpecialIcons]";
    case 'O': return "[Options]";
    default: return "this section";
    }
}

// The key letters each section acts on.
const char* KnownKeys(char section) {
    switch (section) {
    case 'A': return "nhbu1";
    case 'P': return "aiotw";
    case 'S': return "sdmr";
    case 'O': return "fzuyl";
    default: return nullptr;  // F and G take any key
    }
}

bool ValueIsExpanded(char section, char keyLetter) {
    return section == 'F' || section == 'G' || section == 'P' || (section == 'O' && keyLetter == 'l');
}

std::string Quoted(const Text& t) { return "\"" + std::string(t.c_str(), t.size()) + "\""; }

struct Checker {
    std::vector<Finding> findings;
    int line = 0;
    char section = '\0';
    bool inWelcomeText = false;
    int entries[2] = {0, 0};  // [Files], [GroupIcons]
    int uninstallNameLine = 0;
    bool baseNameSeen = false;

    void Add(Severity severity, const std::string& message) { findings.push_back({line, severity, message}); }
    void Error(const std::string& message) { Add(Severity::Error, message); }
    void Warning(const std::string& message) { Add(Severity::Warning, message); }

    void CheckReferences(const Text& value) {
        for (size_t i = 0; i + 1 < value.size(); ++i) {
            if (value[i] != '~') continue;
            char letter = value[i + 1];
            if (!VariableForLetter(letter))
                Error(std::string("~") + letter + " names no variable; it expands to nothing");
            ++i;
        }
    }

    void CheckKeyValue(const Text& raw, const Text& cleaned) {
        KeyValueLine kv;
        if (!SplitKeyValue(cleaned, kv)) {
            if (cleaned.Find('=') == Text::npos) Error("no \"=\" in the line; it is ignored");
            else Error("nothing follows \"=\"; the line is ignored");
            return;
        }
        size_t eq = raw.Find('='), semicolon = raw.Find(';');
        if (semicolon != Text::npos && eq < semicolon && static_cast<unsigned char>(raw[semicolon - 1]) > 32)
            Warning("the value ends at \";\": " + Quoted(kv.value) + " is read, the rest is a comment");

        if (const char* known = KnownKeys(section)) {
            if (!kv.keyLetter || !std::strchr(known, kv.keyLetter)) {
                Error("key " + Quoted(kv.key) + " is not known in " + SectionName(section) + "; the line is ignored");
                return;
            }
            if (kv.key.size() != 2 || kv.key[0] != '~')
                Warning("key " + Quoted(kv.key) + " is read as ~" + std::string(1, kv.keyLetter));
        }
        if (ValueIsExpanded(section, kv.keyLetter)) CheckReferences(kv.value);

        switch (section) {
        case 'A': CheckAppName(kv); break;
        case 'F': CheckEntryCount(0); break;
        case 'G': CheckEntryCount(1); break;
        case 'O':
            if ((kv.keyLetter == 'f' || kv.keyLetter == 'z' || kv.keyLetter == 'u') && kv.value != "1" &&
                kv.value != "0")
                Error("option value " + Quoted(kv.value) + " is not exactly \"1\"; the option stays off");
            break;
        default: break;
        }
    }

    void CheckAppName(const KeyValueLine& kv) {
        if (kv.keyLetter == 'b') {
            if (uninstallNameLine && !baseNameSeen)
                Error("~b comes after ~u (line " + std::to_string(uninstallNameLine) +
                      "), whose look-up of ~p and ~c ran without the base name");
            baseNameSeen = true;
        } else if (kv.keyLetter == 'u') {
            uninstallNameLine = line;
        } else if (kv.keyLetter == '1' && uninstallNameLine) {
            Warning("~1 after ~u (line " + std::to_string(uninstallNameLine) +
                    ") replaces the ~p that ~u looked up");
        }
    }

    void CheckEntryCount(int table) {
        if (++entries[table] == kTableSlots + 1)
            Error(std::string("more than ") + std::to_string(kTableSlots) + " entries in " +
                  SectionName(table == 0 ? 'F' : 'G') + "; this and all further entries are dropped");
    }

    void CheckHeader(const Text& cleaned) {
        section = SectionOfHeader(cleaned);
        if (section == '0') inWelcomeText = true;
        else if (!std::strchr("APFGSO", section))
            Error(std::string("section letter '") + section + "' is not known; the lines of " +
                  Quoted(cleaned) + " are ignored");
    }

    void CheckWelcomeLine(const Text& raw) {
        Text cleaned = CleanScriptLine(raw);
        if (IsReadableLine(cleaned) && IsHeaderLine(cleaned) && std::strchr("APFGSO", SectionOfHeader(cleaned)))
            Error(Quoted(cleaned) + " and its lines become welcome text; put \"[0]\" last");
    }

    void CheckLine(const Text& raw) {
        ++line;
        if (raw.Find('\n') != Text::npos) {
            Error("line feed without carriage return: the lines from here to the next CR are read as one");
            return;
        }
        if (inWelcomeText) {
            if (!EndsWelcomeText(raw)) {
                CheckWelcomeLine(raw);
                return;
            }
            inWelcomeText = false;
        }
        Text cleaned = CleanScriptLine(raw);
        if (cleaned.empty()) return;
        if (cleaned.size() < 3) {
            Error("line of fewer than three characters; it is ignored");
            return;
        }
        if (cleaned[0] == '=') {
            Error("the line begins with \"=\"; it is ignored");
            return;
        }
        if (!IsReadableLine(cleaned)) {
            Error(std::string("first character '") + cleaned[0] + "' is not allowed; the line is ignored");
            return;
        }
        if (IsHeaderLine(cleaned)) {
            CheckHeader(cleaned);
            return;
        }
        if (section == '\0') {
            Error("line before the first section header; it is ignored");
            return;
        }
        if (!std::strchr("APFGSO", section)) return;  // reported at the header
        CheckKeyValue(raw, cleaned);
    }
};

}  // namespace

std::vector<Finding> CheckScript(const std::string& bytes) {
    MemorySource source{bytes.data(), bytes.size(), 0};
    LineReader reader;
    StartLineReader(reader, ReadFromMemory, &source);
    Checker checker;
    Text raw;
    while (ReadScriptLine(reader, raw)) checker.CheckLine(raw);
    size_t endOfFile = bytes.find('\x1a');
    if (endOfFile != std::string::npos && bytes.find_first_not_of(" \t\r\n\x1a", endOfFile) != std::string::npos) {
        checker.line = checker.line ? checker.line : 1;
        checker.Warning("byte 26 (Ctrl-Z) ends the script here; the " + std::to_string(bytes.size() - endOfFile - 1) +
                        " bytes after it are not read");
    }
    return checker.findings;
}
