/*
 * Reads an uninstall log: sections in a fixed order, each holding key=value lines that fill an
 * UninstallLogRecord. ReadUninstallLog checks that the file exists, reads it whole, converts it
 * with LogFileText and hands the text to ParseUninstallLog, which passes each script line to a
 * Parser. The Parser tracks the current section, refuses headers that are repeated or out of
 * order, and routes each entry by its section. At the end it requires that the log reached
 * [DelOptions], named its application, gave five folders and ended its file lines with the log
 * itself.
 */
#include "uninstall/uninstall_log.h"

#include "platform/platform.h"
#include "support/encoding.h"
#include "support/strings.h"

namespace {

enum class Section { None, App, Paths, Files, GroupIcons, SpecialIcons, Options };

struct SectionName {
    const char* header;
    Section section;
};
// In the order the log has them; the group section may be missing.
constexpr SectionName kSections[] = {
    {"[DelApp]", Section::App},
    {"[DelPaths]", Section::Paths},
    {"[DelFiles]", Section::Files},
    {"[DelGroupIcons]", Section::GroupIcons},
    {"[DelSpecialIcons]", Section::SpecialIcons},
    {"[DelOptions]", Section::Options},
};

Section SectionOf(const Text& line) {
    for (const SectionName& s : kSections)
        if (line == s.header) return s.section;
    return Section::None;
}

// "~x" keys: the letter, or 0 for anything else.
char KeyLetter(const Text& key) { return key.size() == 2 && key[0] == '~' ? LowerChar(key[1]) : 0; }

struct Parser {
    UninstallLogRecord& log;
    Text* why;
    Section section = Section::None;
    // Indexed by Section value: seven slots cover None through Options.
    bool seen[7] = {};
    // Counts accepted Paths lines, repeats included; Complete requires exactly five.
    int pathsSeen = 0;

    bool Fail(const Text& reason) {
        if (why) *why = reason;
        return false;
    }

    // App, Paths, Special and Option receive the key's letter; returning false refuses the line,
    // and the parse then fails.
    bool App(char letter, const Text& value) {
        switch (letter) {
        case 'n': log.n = value; return true;
        case 'b': log.b = value; return true;
        case 'u': log.u = value; return true;
        }
        return false;
    }

    bool Paths(char letter, const Text& value) {
        Text* slot = nullptr;
        switch (letter) {
        case 'a': slot = &log.paths.a; break;
        case 'i': slot = &log.paths.i; break;
        case 'o': slot = &log.paths.o; break;
        case 't': slot = &log.paths.t; break;
        case 'w': slot = &log.paths.w; break;
        default: return false;
        }
        *slot = value;
        ++pathsSeen;
        return true;
    }

    // In [DelFiles] the key is the file pattern and the value the folder's letter; the table is
    // fixed at kLogFileSlots, and a line beyond it fails the parse.
    bool File(const Text& key, const Text& value) {
        char letter = KeyLetter(value);
        if (!letter || key.empty() || log.fileCount == kLogFileSlots) return false;
        log.files[log.fileCount++] = LogFileLine{key, letter};
        return true;
    }

    bool Icon(const Text& key, const Text& value) {
        if (KeyLetter(value) != 'i' || log.iconCount == kTableSlots) return false;
        // A leading "!" becomes the marked flag rather than part of the name; a key of only "!" is
        // refused.
        bool marked = key.front() == '!';
        Text name = marked ? key.Sub(1) : key;
        if (name.empty()) return false;
        log.icons[log.iconCount++] = LogIconLine{name, marked};
        return true;
    }

    bool Special(char letter, const Text& value) {
        if (letter != 's' && letter != 'd' && letter != 'm' && letter != 'r') return false;
        // At most four special lines; a repeated letter also counts toward the four.
        if (log.specialCount == 4) return false;
        log.specials[log.specialCount++] = LogSpecialLine{letter, value};
        return true;
    }

    bool Option(char letter, const Text& value) {
        // Only "~y=u" sets the flag; any other ~y value is refused.
        if (letter == 'y' && value == "u")
            log.launchBeforeRemoval = true;
        else if (letter == 'l')
            log.extraValue = value;
        else
            return false;
        return true;
    }

    bool Entry(const Text& line) {
        // The key ends at the first "=", so the value may itself contain "=".
        size_t eq = line.Find('=');
        if (eq == Text::npos) return false;
        Text key = line.Sub(0, eq), value = line.Sub(eq + 1);
        switch (section) {
        case Section::App: return App(KeyLetter(key), value);
        case Section::Paths: return Paths(KeyLetter(key), value);
        case Section::Files: return File(key, value);
        case Section::GroupIcons: return Icon(key, value);
        case Section::SpecialIcons: return Special(KeyLetter(key), value);
        case Section::Options: return Option(KeyLetter(key), value);
        case Section::None: return false;
        }
        return false;
    }

    bool Header(Section next) {
        // Sections only move forward and appear once; e.g. after [DelFiles] a [DelSpecialIcons]
        // header is accepted only because the section skipped is the group one.
        if (next <= section || seen[static_cast<int>(next)]) return false;
        // Only the group section may be left out.
        for (int s = static_cast<int>(section) + 1; s < static_cast<int>(next); ++s)
            if (static_cast<Section>(s) != Section::GroupIcons) return false;
        seen[static_cast<int>(next)] = true;
        section = next;
        if (next == Section::GroupIcons) log.groupSection = true;
        return true;
    }

    bool Line(const Text& line) {
        if (line.empty()) return true;
        Section next = SectionOf(line);
        // A header that Header refuses fails the parse with that line in the reason.
        if (next != Section::None) return Header(next) || Fail("a section out of place: " + line);
        if (section == Section::None) return Fail("not an uninstall log");
        return Entry(line) || Fail("a line the log cannot hold: " + line);
    }

    bool Complete() {
        if (section != Section::Options) return Fail("the log ends early");
        if (log.n.empty()) return Fail("the log names no application");
        if (pathsSeen != 5) return Fail("the log's folders are incomplete");
        // The last file line must be "<n>.uns" with letter o, the log itself, compared without
        // case.
        const LogFileLine* last = log.fileCount ? &log.files[log.fileCount - 1] : nullptr;
        if (!last || last->letter != 'o' || CompareTextNoCase(last->pattern, LogFileName(log.n)) != 0)
            return Fail("the log does not name itself");
        return true;
    }
};

}  // namespace

Text LogFileName(const Text& n) { return n + ".uns"; }

LogStatus ParseUninstallLog(LineReader& reader, UninstallLogRecord& log, Text* why) {
    // The record is reset first, so after a failure it holds only what was read before it.
    log = UninstallLogRecord();
    Parser parser{log, why};
    Text line;
    bool first = true;
    while (ReadScriptLine(reader, line)) {
        // The first line read must be exactly "[DelApp]"; anything else is reported as not a log.
        if (first && line != "[DelApp]") {
            parser.Fail("not an uninstall log");
            return LogStatus::Damaged;
        }
        first = false;
        if (!parser.Line(line)) return LogStatus::Damaged;
    }
    // No lines at all is reported as an empty log rather than one that ends early.
    if (first) {
        parser.Fail("the log is empty");
        return LogStatus::Damaged;
    }
    return parser.Complete() ? LogStatus::Ok : LogStatus::Damaged;
}

LogStatus ReadUninstallLog(const Text& path, UninstallLogRecord& log, Text* why) {
    log = UninstallLogRecord();
    PlatFindData data;
    PlatSearch search = nullptr;
    // A failed search counts as a missing log; the search's data also gives the file time set
    // below.
    if (PlatFindFirst(path.c_str(), &search, &data) != 0) return LogStatus::Missing;
    PlatFindClose(search);
    PlatFile file = nullptr;
    if (PlatError code = PlatOpenRead(path.c_str(), &file)) {
        char reason[256];
        PlatErrorText(code, reason, sizeof reason);
        if (why) *why = reason;
        return LogStatus::Unreadable;
    }
    // Whole, for its encoding: a byte-order mark says UTF-8, else the legacy
    // code page of the logs written for legacy scripts.
    Text bytes;
    char block[4096];
    size_t got = 0;
    while (PlatRead(file, block, sizeof block, &got) == 0 && got) bytes += std::string_view(block, got);
    PlatClose(file);
    Text text = LogFileText(bytes);
    MemorySource source{text.data(), text.size(), 0};
    LineReader reader;
    StartLineReader(reader, ReadFromMemory, &source);
    LogStatus status = ParseUninstallLog(reader, log, why);
    // Set after parsing because ParseUninstallLog resets the record.
    log.writtenAt = static_cast<uint32_t>(data.dosDateTime);
    return status;
}
