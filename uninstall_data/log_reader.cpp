/*
 * Reads a ".uns" log back into an UninstallLogRecord and holds it to the fixed shape the writer
 * produces. ReadUninstallLog looks the file up first (to tell Missing from Unreadable and to keep
 * its write time), reads it whole, decodes it with LogFileText and feeds it to ParseUninstallLog.
 * That function drives a Parser, which tracks the open section, sends each "key=value" line to
 * that section's handler and finally, in Complete, checks the section order, the five folder keys
 * and the log's own closing file line; any failure is Damaged, with the reason in why.
 */
#include "uninstall_data/log_reader.h"

#include "platform/platform.h"
#include "support/encoding.h"
#include "support/strings.h"

namespace {

// "~x" keys: the letter, or 0 for anything else.
char KeyLetter(const Text& key) { return key.size() == 2 && key[0] == '~' ? LowerChar(key[1]) : 0; }

struct Parser {
    UninstallLogRecord& log;
    Text* why;
    bool started = false;  // a section is open
    LogSection section = LogSection::App;
    // Counts accepted [DelPaths] keys; Complete wants exactly 5, one for each of ~a ~i ~o ~t ~w,
    // though a repeated letter also adds to the count.
    int pathsSeen = 0;

    bool Fail(const Text& reason) {
        if (why) *why = reason;
        return false;
    }

    // A "~x=" line of [DelApp], [DelPaths] or [DelOptions].
    bool Key(const Text& key, const Text& value) {
        // A key from another section or a malformed key gives no row, so "~a=" under [DelApp]
        // fails.
        const LogKeyRow* row = LogKeyOf(section, KeyLetter(key));
        if (!row || !SetLogKey(log, row->key, value)) return false;
        if (section == LogSection::Paths) ++pathsSeen;
        return true;
    }

    bool File(const Text& key, const Text& value) {
        char letter = KeyLetter(value);
        // The value gives the folder letter: "App.exe=~a" stores pattern "App.exe" with letter
        // 'a'. An empty pattern, or a table already holding kLogFileSlots lines, is refused.
        if (!letter || key.empty() || log.fileCount == kLogFileSlots) return false;
        log.files[log.fileCount++] = LogFileLine{key, letter};
        return true;
    }

    bool Icon(const Text& key, const Text& value) {
        if (KeyLetter(value) != 'i' || log.iconCount == kTableSlots) return false;
        // A leading "!" becomes the marked flag and is stripped, so "!Readme=~i" stores "Readme",
        // marked.
        bool marked = key.front() == '!';
        Text name = marked ? key.Sub(1) : key;
        if (name.empty()) return false;
        log.icons[log.iconCount++] = LogIconLine{name, marked};
        return true;
    }

    bool Special(char letter, const Text& value) {
        if (SpecialIconSlot(letter) < 0 || log.specialCount == kSpecialIconCount) return false;
        log.specials[log.specialCount++] = LogSpecialLine{letter, value};
        return true;
    }

    bool Entry(const Text& line) {
        size_t eq = line.Find('=');
        if (eq == Text::npos) return false;
        Text key = line.Sub(0, eq), value = line.Sub(eq + 1);
        switch (section) {
        case LogSection::App:
        case LogSection::Paths:
        case LogSection::Options: return Key(key, value);
        case LogSection::Files: return File(key, value);
        case LogSection::GroupIcons: return Icon(key, value);
        case LogSection::SpecialIcons: return Special(KeyLetter(key), value);
        }
        return false;
    }

    bool Header(LogSection next) {
        // Sections must come in enum order, each at most once, and only GroupIcons may be skipped:
        // after [DelFiles] (2) comes [DelGroupIcons] (3) or [DelSpecialIcons] (4). Before anything
        // has started, only [DelApp] passes.
        int from = started ? static_cast<int>(section) + 1 : 0;
        if (static_cast<int>(next) < from) return false;
        // Only the group section may be left out.
        for (int s = from; s < static_cast<int>(next); ++s)
            if (static_cast<LogSection>(s) != LogSection::GroupIcons) return false;
        started = true;
        section = next;
        if (next == LogSection::GroupIcons) log.groupSection = true;
        return true;
    }

    bool Line(const Text& line) {
        // Blank lines, which the writer puts before each header, are accepted anywhere.
        if (line.empty()) return true;
        LogSection next;
        if (LogSectionOf(line, &next)) return Header(next) || Fail("a section out of place: " + line);
        if (!started) return Fail("not an uninstall log");
        return Entry(line) || Fail("a line the log cannot hold: " + line);
    }

    bool Complete() {
        if (!started || section != LogSection::Options) return Fail("the log ends early");
        if (log.n.empty()) return Fail("the log names no application");
        if (pathsSeen != 5) return Fail("the log's folders are incomplete");
        // The writer ends [DelFiles] with "<~n>.uns=~o"; a log whose last file line is not that
        // name (compared without case) with letter 'o' is refused.
        const LogFileLine* last = log.fileCount ? &log.files[log.fileCount - 1] : nullptr;
        if (!last || last->letter != 'o' || CompareTextNoCase(last->pattern, UninstallLogFileName(log.n)) != 0)
            return Fail("the log does not name itself");
        return true;
    }
};

LogStatus Unreadable(PlatError code, Text* why) {
    char reason[256];
    PlatErrorText(code, reason, sizeof reason);
    if (why) *why = reason;
    return LogStatus::Unreadable;
}

}  // namespace

LogStatus ParseUninstallLog(LineReader& reader, UninstallLogRecord& log, Text* why) {
    log = UninstallLogRecord();
    Parser parser{log, why};
    Text line;
    bool first = true;
    while (ReadScriptLine(reader, line)) {
        // The first line read must be the [DelApp] header, as the writer begins with it.
        if (first && line != LogSectionHeader(LogSection::App)) {
            parser.Fail("not an uninstall log");
            return LogStatus::Damaged;
        }
        first = false;
        if (!parser.Line(line)) return LogStatus::Damaged;
    }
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
    // The lookup tells a missing file or folder (Missing) from other errors and supplies the time
    // that is kept in writtenAt.
    if (PlatError code = PlatFindFirst(path.c_str(), &search, &data)) {
        if (code == kErrFileNotFound || code == kErrPathNotFound) return LogStatus::Missing;
        return Unreadable(code, why);
    }
    PlatFindClose(search);
    PlatFile file = nullptr;
    if (PlatError code = PlatOpenRead(path.c_str(), &file)) return Unreadable(code, why);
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
    // Set after parsing, because ParseUninstallLog resets the whole record; it is set whatever the
    // status.
    log.writtenAt = static_cast<uint32_t>(data.dosDateTime);
    return status;
}
