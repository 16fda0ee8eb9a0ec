/*
 * Checks an installer script the way the installer reads it and returns findings, each with a
 * line, a severity and a message. The bytes are converted to UTF-8, split into lines by the shared
 * line reader, and cut at any NUL before each line reaches Checker::CheckLine. CheckLine follows
 * the current section and the welcome-text state and hands key=value lines to per-section checks.
 * Some findings depend on the ~x mode line, which may come later, so their lines are recorded and
 * reported by CheckWhole after the last line. Byte-level problems (mixed encodings, NUL bytes,
 * text after Ctrl-Z) are found in the raw bytes, while ModeReport and FilesLineFolders reuse the
 * same line pass.
 */
#include "tools/isutool/check.h"

#include "script/destination_rules.h"
#include "script/install_mode_rules.h"
#include "script/line_reader.h"
#include "script/script_grammar.h"
#include "script/script_line.h"
#include "script/setup_script.h"
#include "support/encoding.h"
#include "support/strings.h"
#include "support/utf8.h"
#include "uninstall_data/log_format.h"

namespace {

// An unknown letter still yields a phrase that reads well inside a message.
const char* SectionName(char section) {
    const ScriptSection* row = FindScriptSection(section);
    return row ? row->name : "this section";
}

bool IsKnownSection(char section) { return FindScriptSection(section) != nullptr; }

// Builds the text from its size rather than from c_str alone.
std::string Quoted(const Text& t) { return "\"" + std::string(t.c_str(), t.size()) + "\""; }

// ~a, or ~e, which reads the same variable.
bool RefersToDestination(const Text& value) {
    // The character after each "~" is consumed, so it never starts a reference of its own: "~~a"
    // reads "~~" and then a plain "a", and gives false.
    for (size_t i = 0; i + 1 < value.size(); ++i) {
        if (value[i] != '~') continue;
        if (VariableLetter(value[i + 1]) == 'a') return true;
        ++i;
    }
    return false;
}

// The lines that hold a NUL byte, counted as the reader counts lines.
std::vector<int> LinesWithNul(const std::string& bytes) {
    // Only CR and CRLF end a line here, as in the reader, so a lone LF does not advance the count.
    // The scan stops at the first Ctrl-Z (byte 26), and a line is listed once however many NULs it
    // holds: "a\0\0\r\nb\0" gives {1, 2}.
    std::vector<int> lines;
    int line = 1;
    for (size_t i = 0; i < bytes.size() && bytes[i] != '\x1a'; ++i) {
        if (bytes[i] == '\r') {
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            ++line;
        } else if (bytes[i] == '\0' && (lines.empty() || lines.back() != line)) {
            lines.push_back(line);
        }
    }
    return lines;
}

// All state of one pass. Add stamps each finding with the current value of line, so the checks run
// after the loop set line to the line they report before adding.
struct Checker {
    std::vector<Finding> findings;
    int line = 0;
    char section = '\0';
    bool inWelcomeText = false;
    // Both counters go on counting past kTableSlots, and CheckEntryCount relies on this to report
    // the overflow once.
    int entries[2] = {0, 0};  // [Files], [GroupIcons]
    int uninstallNameLine = 0;
    bool baseNameSeen = false;
    bool headerSeen = false;
    bool anythingRead = false;  // a line the installer acts on
    bool noUninstallInfo = false;
    bool installsUninstaller = false;
    TextEncoding encoding = TextEncoding::Legacy;
    InstallMode mode = InstallMode::Legacy;
    bool modeLineSeen = false;
    // Zero means no rollback is currently asked for.
    int rollbackLine = 0;  // the line of the ~r that asks for the rollback now
    // Lines that name a 32-bit folder by hand, and lines that use ~k: both
    // depend on the mode, whose line may come later.
    std::vector<std::pair<int, std::string>> folders32;
    std::vector<int> commonFilesLines;
    bool dataFolderSeen = false;
    // The index follows "aotw": 0 is ~a, 1 is ~o, 2 is ~t, 3 is ~w. An empty entry means the
    // script gave no line for that variable.
    Text pathValues[4];  // ~a ~o ~t ~w as [Paths] gives them
    // Each [Files] value with its line, kept for FilesLineFolders.
    std::vector<std::pair<int, Text>> filesValues;

    // Findings are appended in the order they are found, not sorted by line.
    void Add(Severity severity, const std::string& message) { findings.push_back({line, severity, message}); }
    void Error(const std::string& message) { Add(Severity::Error, message); }
    void Warning(const std::string& message) { Add(Severity::Warning, message); }

    void CheckReferences(const Text& value) {
        // Uses the same skipping as RefersToDestination. ~k lines are only recorded here, because
        // whether ~k has a value depends on a ~x line that may come later.
        for (size_t i = 0; i + 1 < value.size(); ++i) {
            if (value[i] != '~') continue;
            char letter = value[i + 1];
            if (!VariableLetter(letter))
                Error(std::string("~") + letter + " names no variable; it expands to nothing");
            else if (VariableLetter(letter) == 'k')
                commonFilesLines.push_back(line);
            ++i;
        }
    }

    void CheckKeyValue(const Text& raw, const Text& cleaned) {
        KeyValueLine kv;
        // When the split fails, the message tells a missing "=" apart from an empty value.
        if (!SplitKeyValue(cleaned, kv)) {
            if (cleaned.Find('=') == Text::npos)
                Error("no \"=\" in the line; it is ignored");
            else
                Error("nothing follows \"=\"; the line is ignored");
            return;
        }
        size_t eq = raw.Find('='), semicolon = raw.Find(';');
        // Warns only when ";" comes after "=" and the character before it is above a space. So
        // "a=b;c" is warned while "a=b ;c" is not, and because eq < semicolon, semicolon - 1 is
        // never before the start.
        if (semicolon != Text::npos && eq<semicolon&& static_cast<unsigned char>(raw[semicolon - 1])> 32)
            Warning("the value ends at \";\": " + Quoted(kv.value) + " is read, the rest is a comment");

        // Never null here, because CheckLine returns before this call for an unknown section.
        const ScriptSection& row = *FindScriptSection(section);
        // Table sections take any key. Other sections accept only their own letters and warn about
        // a longer key such as "~abc", which is read by its letter alone.
        if (!SectionIsTable(row)) {
            if (!SectionTakesKey(row, kv.keyLetter)) {
                Error("key " + Quoted(kv.key) + " is not known in " + SectionName(section) + "; the line is ignored");
                return;
            }
            if (kv.key.size() != 2 || kv.key[0] != '~')
                Warning("key " + Quoted(kv.key) + " is read as ~" + std::string(1, kv.keyLetter));
        }
        // Set only once a line has passed every rejection above, so CheckWhole can tell a script
        // that does nothing.
        anythingRead = true;
        if (SectionExpandsValue(row, kv.keyLetter)) CheckReferences(kv.value);
        // Recorded for every section; CheckModeFolders decides once the mode is known.
        if (const char* folder = Folder32Named(kv.value)) folders32.push_back({line, folder});

        switch (section) {
        case 'A': CheckAppName(kv); break;
        case 'P':
            for (int k = 0; k < 4; ++k)
                if (kv.keyLetter == "aotw"[k]) pathValues[k] = kv.value;
            if (kv.keyLetter == 'a') CheckDestinationDrive(kv.value);
            if (kv.keyLetter == 'o' && RefersToDestination(kv.value))
                Warning(
                    "~o refers to ~a, which is expanded when Setup starts: a destination chosen in the wizard "
                    "does not move the uninstaller's folder (~c is the usual choice)");
            break;
        case 'F':
            filesValues.push_back({line, kv.value});
            CheckEntryCount(0);
            CheckSourceName(kv);
            // A line past kTableSlots is dropped, so it does not count as installing the
            // uninstaller.
            if (IsUninstallerLine(kv) && entries[0] <= kTableSlots) installsUninstaller = true;
            break;
        case 'G': CheckEntryCount(1); break;
        case 'O':
            // These four options must be exactly "1" or "0"; the error reports that anything else
            // leaves the option off.
            if ((kv.keyLetter == 'f' || kv.keyLetter == 'z' || kv.keyLetter == 'u' || kv.keyLetter == 'd') &&
                kv.value != "1" && kv.value != "0")
                Error("option value " + Quoted(kv.value) + " is not exactly \"1\"; the option stays off");
            if (kv.keyLetter == 'u') noUninstallInfo = kv.value == "1";
            if (kv.keyLetter == 'x') CheckModeLine(kv.value);
            if (kv.keyLetter == 'r') CheckRollbackLine(kv.value);
            break;
        default: break;
        }
    }

    // The 32-bit folder of 64-bit Windows a value spells out, or nullptr.
    static const char* Folder32Named(const Text& value) {
        // Compares in upper case, so any spelling of the folder names matches.
        Text upper = UpperText(value);
        if (upper.view().find("PROGRAM FILES (X86)") != std::string_view::npos) return "Program Files (x86)";
        if (upper.view().find("SYSWOW64") != std::string_view::npos) return "SysWOW64";
        return nullptr;
    }

    // The installer keeps the rollback on for anything but "0"; only "0" and
    // "1" say what the author meant, and a later "0" quietly undoes an earlier ask.
    void CheckRollbackLine(const Text& value) {
        if (!(value == "1") && !(value == "0"))
            Error("~r value " + Quoted(value) +
                  " is neither \"0\" nor \"1\"; the installer reads it as ~r=1 "
                  "(the run can be rolled back)");
        if (value == "0" && rollbackLine)
            Error("~r=0 turns off the rollback that line " + std::to_string(rollbackLine) + " asked for");
        // A "0" clears the pending ask. Any other value, invalid ones included, records this line,
        // since it is read as a request for the rollback.
        rollbackLine = value == "0" ? 0 : line;
    }

    void CheckModeLine(const Text& value) {
        modeLineSeen = true;
        mode = InstallModeOfValue(value);
        // An unrecognised value leaves the mode Legacy, which both reports here and the later
        // folder checks treat as 32-bit.
        if (mode == InstallMode::Legacy)
            Error("~x value " + Quoted(value) + " is neither \"64\" nor \"auto\"; the installer ignores the line and "
                  "installs into the 32-bit folders");
    }

    // Reported at their own lines once the whole script has told the mode.
    void CheckModeFolders() {
        // In Legacy mode every recorded ~k line is an error and no 32-bit folder is warned about.
        // In the other modes only the folder warnings apply, and each is placed back at its own
        // line.
        if (mode == InstallMode::Legacy) {
            for (int at : commonFilesLines) {
                line = at;
                Error("~k has a value only with an [Options] ~x line; here it expands to nothing");
            }
            return;
        }
        for (const auto& [at, folder] : folders32) {
            line = at;
            Warning("the value names the 32-bit folder " + folder + ", but the script installs in " +
                    InstallModeName(mode) + " mode: on 64-bit Windows its 64-bit files belong in the 64-bit "
                    "folders (~p, ~v, ~k, ~t name them)");
        }
    }

    // The installer completes such a destination with the Windows folder's
    // drive; the author most likely meant a folder the look-ups give.
    void CheckDestinationDrive(const Text& value) {
        const char* why = nullptr;
        if (value.size() >= 2 && value[0] == '~') {
            char letter = VariableLetter(value[1]);
            // ~v, ~c and ~p are excused once a ~u line has been seen, and ~p is also excused after
            // a ~1 line. ~n, ~b, ~i and ~u are always warned about, with no reason added.
            if ((letter == 'v' || letter == 'c' || (letter == 'p' && !dataFolderSeen)) && !uninstallNameLine)
                why = " (~p, ~v and ~c have values only after a ~u line in [AppName])";
            else if (letter == 'n' || letter == 'b' || letter == 'i' || letter == 'u')
                why = "";
        } else if (NamesNoDrive(value)) {
            why = "";
        }
        if (why)
            Warning("the destination " + Quoted(value) + " names no drive" + why +
                    ": Setup puts it on the drive of the Windows folder");
    }

    // A value with the [Paths] lines of ~a, ~o, ~t and ~w it begins with put in.
    Text WithPathLines(Text value) const {
        // Replaces a leading ~a, ~o, ~t or ~w with its [Paths] value, up to four times, so chains
        // expand. With ~a=C:\App and ~o=~a\Uninst, "~o\x" becomes "~a\Uninst\x" and then
        // "C:\App\Uninst\x". The depth limit also ends a loop such as ~a=~o with ~o=~a.
        for (int depth = 0; depth < 4 && value.size() >= 2 && value[0] == '~'; ++depth) {
            int k = 0;
            while (k < 4 && VariableLetter(value[1]) != "aotw"[k]) ++k;
            // Stops at any other letter, or at a variable the script never gave a value.
            if (k == 4 || pathValues[k].empty()) break;
            value = pathValues[k] + value.Sub(2);
        }
        return value;
    }

    // 64, 32 or 0 (neither or not known) for the folder a value (WithPathLines)
    // names on 64-bit Windows; the mode is the whole script's.
    int FolderBits(const Text& value) const {
        // A spelled-out x86 folder is always 32-bit. Otherwise only the leading variable decides,
        // and a value starting with plain text is unknown.
        if (Folder32Named(value)) return 32;
        if (value.size() < 2 || value[0] != '~') return 0;
        char letter = VariableLetter(value[1]);
        // ~k counts only outside Legacy, where it has a value.
        if (letter == 'k') return mode == InstallMode::Legacy ? 0 : 64;
        // Without its line ~t is the System folder.
        if (letter == 'p' || letter == 'v' || letter == 'c' || (letter == 't' && pathValues[2].empty()))
            return mode == InstallMode::Legacy ? 32 : 64;
        return 0;
    }

    // A key is the package file's name; "~e=Vazararo.exe" has the sides swapped
    // and makes the installer look for a file named "~e".
    void CheckSourceName(const KeyValueLine& kv) {
        Text key = kv.key;
        // One leading "!", "#" or "^" is skipped so the name itself is tested. Keys with wildcards
        // are patterns rather than names and are left alone.
        if (key[0] == '!' || key[0] == '#' || key[0] == '^') key = key.Sub(1);
        if (key.empty() || key[0] != '~' || key.Find('*') != Text::npos || key.Find('?') != Text::npos) return;
        // The suggestion swaps the two sides: "~e=Vazararo.exe" is offered as "Vazararo.exe=~e".
        std::string swapped = std::string(kv.value.c_str(), kv.value.size()) + "=" + std::string(key.c_str(), key.size());
        Error("the key " + Quoted(key) + " names a package file, which the installer will not find (an ERROR line "
              "when it installs); the key is the file and the value its folder: did you mean " + Quoted(Text(swapped.c_str())) + "?");
    }

    static bool IsUninstallerLine(const KeyValueLine& kv) {
        Text key = kv.key;
        if (key[0] == '!' || key[0] == '#' || key[0] == '^') key = key.Sub(1);
        // Both the file name and the "~o" value compare without case.
        return CompareTextNoCase(key, kUninstallerFileName) == 0 && CompareTextNoCase(kv.value, "~o") == 0;
    }

    void CheckAppName(const KeyValueLine& kv) {
        if (kv.keyLetter == 'b') {
            // Reported only for the first ~b after ~u, because baseNameSeen is set right after. A
            // ~b before any ~u is never reported.
            if (uninstallNameLine && !baseNameSeen)
                Error("~b comes after ~u (line " + std::to_string(uninstallNameLine) +
                      "), whose look-up of ~p and ~c ran without the base name");
            baseNameSeen = true;
        } else if (kv.keyLetter == 'u') {
            uninstallNameLine = line;
        } else if (kv.keyLetter == '1') {
            dataFolderSeen = true;
        }
        if (kv.keyLetter == '1' && uninstallNameLine) {
            Warning("~1 after ~u (line " + std::to_string(uninstallNameLine) + ") replaces the ~p that ~u looked up");
        }
    }

    void CheckEntryCount(int table) {
        // The pre-increment reaches kTableSlots + 1 only once, so a long table gives a single
        // error at its first dropped line.
        if (++entries[table] == kTableSlots + 1)
            Error(std::string("more than ") + std::to_string(kTableSlots) + " entries in " +
                  SectionName(table == 0 ? 'F' : 'G') + "; this and all further entries are dropped");
    }

    void CheckHeader(const Text& cleaned) {
        // Section '0' switches to welcome text, where the following lines are read as text until
        // EndsWelcomeText. An unknown letter is reported here once, and its lines are then skipped
        // silently.
        section = SectionOfHeader(cleaned);
        headerSeen = true;
        if (section == '0')
            inWelcomeText = true;
        else if (!IsKnownSection(section))
            Error(std::string("section letter '") + section + "' is not known; the lines of " + Quoted(cleaned) +
                  " are ignored");
    }

    void CheckWelcomeLine(const Text& raw) {
        Text cleaned = CleanScriptLine(raw);
        // Inside welcome text a header of a known section is not a header at all, so the lines
        // meant for it are lost into the text.
        if (IsReadableLine(cleaned, encoding) && IsHeaderLine(cleaned) && IsKnownSection(SectionOfHeader(cleaned)))
            Error(Quoted(cleaned) + " and its lines become welcome text; put \"[0]\" last");
    }

    // raw is the line as the installer reads it: up to its NUL byte, if any.
    void CheckLine(const Text& raw) {
        // Incremented before any early return, so line always matches the reader's count of lines.
        ++line;
        if (inWelcomeText) {
            if (!EndsWelcomeText(raw)) {
                anythingRead = true;
                // A lone LF is kept inside welcome text and only warned about. Elsewhere it merges
                // lines and is an error.
                if (raw.Find('\n') != Text::npos)
                    Warning(
                        "line feed without carriage return in the welcome text: kept in the text as it is "
                        "(only CR or CR LF end a line)");
                CheckWelcomeLine(raw);
                return;
            }
            inWelcomeText = false;
        }
        if (raw.Find('\n') != Text::npos) {
            Error("line feed without carriage return: the lines from here to the next CR are read as one");
            return;
        }
        Text cleaned = CleanScriptLine(raw);
        if (cleaned.empty()) return;
        // The checks run in a fixed order and each returns, so a line gets one error: "=ab" is
        // long enough and is reported for its leading "=".
        if (cleaned.size() < 3) {
            Error("line of fewer than three characters; it is ignored");
            return;
        }
        if (cleaned[0] == '=') {
            Error("the line begins with \"=\"; it is ignored");
            return;
        }
        if (!IsReadableLine(cleaned, encoding)) {
            size_t length = 0;
            // DecodeFirst gives the byte length of the first character, so the message quotes a
            // whole multi-byte character.
            DecodeFirst(cleaned.view(), &length);
            Error("first character '" + std::string(cleaned.view().substr(0, length)) +
                  "' is not allowed; the line is ignored");
            return;
        }
        if (IsHeaderLine(cleaned)) {
            CheckHeader(cleaned);
            return;
        }
        if (!headerSeen) {
            Error("line before the first section header; it is ignored");
            return;
        }
        // Lines of an unknown section were reported at their header and are skipped without
        // another finding.
        if (!IsKnownSection(section)) return;  // reported at the header
        CheckKeyValue(raw, cleaned);
    }

    // What the script as a whole leaves out, reported at its first line.
    void CheckWhole() {
        CheckModeFolders();
        line = 1;
        // A script with no accepted line gets this single error, and the later checks are skipped.
        if (!anythingRead) {
            Error("the installer reads nothing from this script: it would show empty pages and install nothing");
            return;
        }
        if (entries[0] == 0) Warning("no [Files] entry: the installer copies no file");
        if (!noUninstallInfo && !installsUninstaller)
            Warning(
                "the script registers an uninstall entry (no ~u=1 in [Options]) but does not install the "
                "uninstaller: add \"Vazararo.exe=~o\" to [Files] and Vazararo.exe to the package");
    }
};

}  // namespace

namespace {

// The line of the first byte that is no part of a valid UTF-8 sequence, when
// the script also holds valid sequences of two bytes or more: a script saved
// partly as UTF-8 and partly in a legacy code page. 0 when it does not mix.
int MixedEncodingLine(const std::string& bytes) {
    // Only the bytes before the first Ctrl-Z are examined, since the rest is never read.
    std::string_view script = std::string_view(bytes).substr(0, bytes.find('\x1a'));
    bool sawUtf8 = false;
    int line = 1, firstBad = 0;
    for (size_t i = 0; i < script.size();) {
        size_t length = 0;
        uint32_t cp = DecodeFirst(script.substr(i), &length);
        // A decoded U+FFFD counts as a bad byte, except when the bytes really are the encoded
        // U+FFFD (EF BF BD). Any other sequence longer than one byte marks valid UTF-8.
        if (cp == 0xFFFD && !(length == 3 && script.substr(i, 3) == "\xEF\xBF\xBD")) {
            if (!firstBad) firstBad = line;
        } else if (length > 1) {
            sawUtf8 = true;
        }
        // Lines are counted at CR only, matching the reader.
        if (script[i] == '\r') ++line;
        i += length;
    }
    // Reports nothing unless both kinds of bytes are present, so a wholly legacy or wholly UTF-8
    // script gives 0.
    return sawUtf8 && firstBad ? firstBad : 0;
}

}  // namespace

std::string EncodingReport(const std::string& bytes) {
    EncodingChoice choice = DecideScriptEncoding(bytes);
    // A byte-order mark is reported before the decided encoding. A legacy script is only mentioned
    // when some byte is above 127, and pure ASCII gives an empty string.
    if (choice.bomSize) return "read as UTF-8 (byte-order mark)";
    if (choice.encoding == TextEncoding::Utf8) return "read as UTF-8";
    std::string_view script = std::string_view(bytes).substr(0, bytes.find('\x1a'));
    return HasByteAbove127(script) ? "read in the system's legacy code page" : std::string();
}

// Every line of the script through the checker, as the installer reads them.
void CheckAllLines(Checker& checker, const std::string& bytes) {
    // Also stores the detected encoding in the checker, which IsReadableLine uses for every line.
    Text text = ScriptTextAsUtf8(Text(bytes.data(), bytes.size()), &checker.encoding);
    MemorySource source{text.data(), text.size(), 0};
    LineReader reader;
    StartLineReader(reader, ReadFromMemory, &source);
    Text raw;
    while (ReadScriptLine(reader, raw)) checker.CheckLine(raw.Sub(0, raw.Find('\0')));
}

std::string ModeReport(const std::string& bytes) {
    Checker checker;
    CheckAllLines(checker, bytes);
    // Empty when the script has no ~x line at all.
    if (!checker.modeLineSeen) return std::string();
    return std::string("install mode: ") +
           (checker.mode == InstallMode::Legacy ? "32-bit (the ~x value is not known)" : InstallModeName(checker.mode)) +
           (checker.mode == InstallMode::Legacy ? "" : checker.mode == InstallMode::Only64
                ? ": 64-bit folders and registry view; refused on 32-bit Windows"
                : ": 64-bit folders and registry view on 64-bit Windows, 32-bit ones elsewhere");
}

std::vector<Finding> CheckScript(const std::string& bytes) {
    Checker checker;
    Text text = ScriptTextAsUtf8(Text(bytes.data(), bytes.size()), &checker.encoding);
    MemorySource source{text.data(), text.size(), 0};
    LineReader reader;
    StartLineReader(reader, ReadFromMemory, &source);
    if (int mixed = MixedEncodingLine(bytes)) {
        checker.line = mixed;
        checker.Warning(checker.encoding == TextEncoding::Utf8
                            ? "bytes that are not UTF-8 in a script marked as UTF-8: each shows as \"\xEF\xBF\xBD\"; "
                              "save the script as UTF-8 throughout"
                            : "the script mixes UTF-8 with another encoding: it is read in the system's legacy code "
                              "page, so its UTF-8 letters show as two or three characters each; save it as UTF-8 "
                              "throughout");
        checker.line = 0;
    }
    Text raw;
    while (ReadScriptLine(reader, raw)) checker.CheckLine(raw.Sub(0, raw.Find('\0')));
    // The count of lines read, kept before the NUL errors move line.
    const int lines = checker.line;
    // NUL errors are added after every line finding, so the list is not in line order.
    for (int nulLine : LinesWithNul(bytes)) {
        checker.line = nulLine;
        checker.Error("NUL byte in the line: the installer ignores the rest of the line");
    }
    size_t endOfFile = bytes.find('\x1a');
    // Warns only when something other than whitespace or further Ctrl-Z follows the first one.
    // With "x\r\n\x1aAB" the size is 6 and the Ctrl-Z is at 3, so 2 bytes are named.
    if (endOfFile != std::string::npos && bytes.find_first_not_of(" \t\r\n\x1a", endOfFile) != std::string::npos) {
        checker.line = lines ? lines : 1;
        checker.Warning("byte 26 (Ctrl-Z) ends the script here; the " + std::to_string(bytes.size() - endOfFile - 1) +
                        " bytes after it are not read");
    }
    // Runs last, once the mode and the counters cover the whole script.
    checker.CheckWhole();
    return checker.findings;
}

std::vector<FilesLineFolder> FilesLineFolders(const std::string& bytes) {
    Checker checker;
    CheckAllLines(checker, bytes);
    std::vector<FilesLineFolder> folders;
    for (const auto& [line, value] : checker.filesValues) {
        Text folder = checker.WithPathLines(value);
        // Values with no known bitness (0) are left out. FolderBits sees the mode of the whole
        // script, because it is called after every line has been read.
        if (int bits = checker.FolderBits(folder)) folders.push_back({line, bits, std::string(folder.view())});
    }
    return folders;
}

std::string MachineMismatch(const std::string& file, int imageBits, const FilesLineFolder& folder) {
    // Empty when the image's bitness is unknown (0) or matches the folder. An imageBits of 32
    // against a 64-bit folder yields the message below.
    if (imageBits == 0 || imageBits == folder.bits) return std::string();
    const char* image = imageBits == 32 ? "a 32-bit (i386) library" : "a 64-bit library";
    return file + " is " + image + ", but the line installs it into " + folder.folder + ", a " +
           std::to_string(folder.bits) + "-bit folder on 64-bit Windows: a " + std::to_string(folder.bits) +
           "-bit host does not load it";
}
