/*
 * Writes and reads the run journal, a CR LF text of one header line and one line for each change
 * an install run makes (folders and files made, files moved aside, registry keys and values
 * touched), ended by "done". JournalLineText turns a JournalLine into a line, and ParseRunJournal
 * checks and reads the lines back, emptying the journal on any bad one. JournalProofText and
 * ProvenJournalLength tie a byte length to a SHA-256 of that many bytes, so a reader can take just
 * the prefix a proof covers. PlanRollback turns a parsed journal into undo steps handed to a sink,
 * in the order described inside it.
 */
#include "uninstall_data/run_journal.h"

#include "state/ids_and_texts.h"
#include "support/name_case.h"
#include "support/paths.h"
#include "support/sha256.h"
#include "support/strings.h"

Text RunJournalName(const Text& o, const Text& n) { return WithTrailingBackslash(o) + n + kJournalExtension; }

namespace {

constexpr char kHeader[] = "RunJournal 1";

struct KindWord {
    JournalKind kind;
    const char* word;
};
constexpr KindWord kKindWords[] = {
    {JournalKind::Folder, "folder"}, {JournalKind::New, "new"},     {JournalKind::Aside, "aside"},
    {JournalKind::Key, "key"},       {JournalKind::Entry, "entry"}, {JournalKind::Value, "value"},
    {JournalKind::String, "string"}, {JournalKind::Dword, "dword"}, {JournalKind::Done, "done"},
};

bool IsValueKind(JournalKind kind) {
    return kind == JournalKind::Value || kind == JournalKind::String || kind == JournalKind::Dword;
}

// string_view::substr throws, and would bring the exception runtime into the programs.
std::string_view Piece(std::string_view text, size_t pos, size_t n = std::string_view::npos) {
    // Clamps instead of throwing: a start past the end gives an empty view, and n is cut to what
    // remains, so Piece("abc", 5) is "".
    if (pos > text.size()) pos = text.size();
    if (n > text.size() - pos) n = text.size() - pos;
    return std::string_view(text.data() + pos, n);
}

bool Damaged(RunJournal& journal, Text* why, std::string_view line) {
    journal.lines.clear();
    // The quoted line is cut to 200 characters, and the journal is emptied, so a failed parse
    // leaves no lines behind.
    if (why) *why = Text("a line the run journal cannot hold: ") + Text(Piece(line, 0, 200));
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

Text HexOf(const Text& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    Text out;
    for (char c : bytes.view()) {
        char pair[2] = {kDigits[static_cast<unsigned char>(c) >> 4], kDigits[c & 15]};
        out += std::string_view(pair, 2);
    }
    return out;
}

bool ParseHex(std::string_view hex, Text* bytes) {
    // An odd length or any pair that is not lower-case hex rejects the whole value and leaves
    // bytes unchanged.
    if (hex.size() % 2 != 0) return false;
    Text out;
    for (size_t k = 0; k < hex.size(); k += 2) {
        int high = HexDigit(hex[k]), low = HexDigit(hex[k + 1]);
        if (high < 0 || low < 0) return false;
        char c = static_cast<char>(high << 4 | low);
        out += std::string_view(&c, 1);
    }
    *bytes = out;
    return true;
}

bool ParseNumber(std::string_view text, uint64_t limit, uint64_t* value) {
    // At most 19 digits keeps n below 10^19, inside uint64_t, so the loop cannot wrap before the
    // limit check.
    if (text.empty() || text.size() > 19) return false;
    uint64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + static_cast<uint64_t>(c - '0');
    }
    if (n > limit) return false;
    *value = n;
    return true;
}

// "C:\..." or "\\server\share\...", without a piece that climbs or stays.
bool IsFullPath(std::string_view path) {
    // For "C:\Dir\a.txt" the drive form holds and pieces start after "C:\"; for "\\srv\share\x"
    // they start after the two backslashes.
    bool drive = path.size() >= 3 && path[1] == ':' && path[2] == '\\' &&
                 ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    bool share = path.size() >= 3 && path[0] == '\\' && path[1] == '\\' && path[2] != '\\';
    if (!drive && !share) return false;
    size_t start = drive ? 3 : 2;
    // k runs one past the end so the last piece is checked too; an empty piece is refused only
    // before a backslash (a doubled one), and the return refuses a trailing backslash, so "C:\"
    // alone fails.
    for (size_t k = start; k <= path.size(); ++k) {
        if (k < path.size() && path[k] != '\\') continue;
        std::string_view piece = Piece(path, start, k - start);
        if (piece == "." || piece == ".." || (piece.empty() && k < path.size())) return false;
        start = k + 1;
    }
    return path.back() != '\\';
}

bool SameFolder(std::string_view a, std::string_view b) {
    // Both last backslashes must sit at the same offset, and the parents are compared without
    // case: "C:\App\a.dll" and "c:\app\B.tmp" share a folder.
    size_t x = a.rfind('\\'), y = b.rfind('\\');
    return x != std::string_view::npos && x == y && SameNameNoCase(Piece(a, 0, x), Piece(b, 0, y));
}

bool IsUninstallKey(std::string_view key) {
    std::string_view prefix(kUninstallKeyPrefix);
    // Exactly one level below the prefix: a non-empty name with no further backslash.
    return key.size() > prefix.size() && SameNameNoCase(Piece(key, 0, prefix.size()), prefix) &&
           Piece(key, prefix.size()).find('\\') == std::string_view::npos;
}

// One line's fields after its word; false when they do not fit the kind.
bool ParseFields(JournalKind kind, std::string_view rest, JournalLine& line) {
    line.kind = kind;
    switch (kind) {
    case JournalKind::Folder:
    case JournalKind::New:
        line.path = Text(rest);
        return IsFullPath(rest);
    case JournalKind::Aside: {
        // An Aside line is "kept|target|mark"; with no first '|', the second search starts at 0
        // and also finds none, so the line is refused.
        size_t bar = rest.find('|'), second = rest.find('|', bar + 1);
        if (second == std::string_view::npos) return false;
        std::string_view kept = Piece(rest, 0, bar), target = Piece(rest, bar + 1, second - bar - 1),
                         mark = Piece(rest, second + 1);
        line.other = Text(kept);
        line.path = Text(target);
        line.mark = Text(mark);
        // The mark must be lower-case hex of kIdentityMarkSize or 64 characters, and the kept path
        // a different name in the target's folder.
        bool hex = mark.size() == kIdentityMarkSize || mark.size() == 64;
        for (char c : mark) hex = hex && HexDigit(c) >= 0;
        return IsFullPath(kept) && IsFullPath(target) && SameFolder(kept, target) && !SameNameNoCase(kept, target) &&
               hex;
    }
    case JournalKind::Done: return rest.empty();
    case JournalKind::Key:
    case JournalKind::Entry:
        line.path = Text(rest);
        return IsUninstallKey(rest);
    case JournalKind::Value:
        line.path = Text(rest);
        // A value name is one word, since String and Dword lines split the name from their data at
        // the first space.
        return !rest.empty() && rest.find(' ') == std::string_view::npos;
    case JournalKind::String:
    case JournalKind::Dword: {
        size_t space = rest.find(' ');
        if (space == 0 || space == std::string_view::npos) return false;
        line.path = Text(Piece(rest, 0, space));
        std::string_view data = Piece(rest, space + 1);
        if (kind == JournalKind::String) return ParseHex(data, &line.other);
        uint64_t number = 0;
        if (!ParseNumber(data, 0xFFFFFFFFu, &number)) return false;
        line.number = static_cast<uint32_t>(number);
        return true;
    }
    }
    return false;
}

}  // namespace

Text JournalHeaderText() { return Text(kHeader) + "\r\n"; }

Text JournalLineText(const JournalLine& line) {
    Text out;
    for (const KindWord& w : kKindWords)
        if (w.kind == line.kind) out = w.word;
    if (line.kind == JournalKind::Done) return out + "\r\n";
    out += ' ';
    if (line.kind == JournalKind::Aside) out += line.other + "|";
    out += line.path;
    if (line.kind == JournalKind::Aside) out += "|" + line.mark;
    if (line.kind == JournalKind::String) out += " " + HexOf(line.other);
    if (line.kind == JournalKind::Dword) {
        char digits[12];
        char* start = DecimalDigitsBefore(digits + sizeof digits, line.number);
        out += ' ';
        // DecimalDigitsBefore fills the buffer backwards from its end and returns where the digits
        // start; 12 bytes hold the 10 digits of any 32-bit number.
        out += std::string_view(start, static_cast<size_t>(digits + sizeof digits - start));
    }
    return out + "\r\n";
}

bool ParseRunJournal(std::string_view text, RunJournal& journal, Text* why) {
    journal.lines.clear();
    bool first = true, haveKey = false;
    while (!text.empty()) {
        size_t end = text.find('\n');
        // A last line without its newline is refused, so a journal cut off mid-line is reported as
        // damaged instead of read short.
        if (end == std::string_view::npos) return Damaged(journal, why, text);
        std::string_view line = Piece(text, 0, end);
        text.remove_prefix(end + 1);
        if (line.empty() || line.back() != '\r') return Damaged(journal, why, line);
        line.remove_suffix(1);
        for (char c : line)
            if (static_cast<unsigned char>(c) < 32) return Damaged(journal, why, line);
        if (first) {
            if (line != kHeader) {
                // A wrong first line is not quoted: the reason says only that this is not a
                // journal of this version.
                if (why) *why = "not a run journal of this version";
                return false;
            }
            first = false;
            continue;
        }
        size_t space = line.find(' ');
        // "done" alone: the one line without fields.
        if (space == std::string_view::npos) space = line == "done" ? line.size() : space;
        if (space == std::string_view::npos) return Damaged(journal, why, line);
        std::string_view word = Piece(line, 0, space);
        const KindWord* kind = nullptr;
        for (const KindWord& w : kKindWords)
            if (word == w.word) kind = &w;
        JournalLine parsed;
        if (!kind || !ParseFields(kind->kind, Piece(line, space + 1), parsed)) return Damaged(journal, why, line);
        // Value, String and Dword lines act on the latest Key or Entry line's key, so one before
        // any such line is refused.
        if (IsValueKind(parsed.kind) && !haveKey) return Damaged(journal, why, line);
        // Nothing follows the end.
        if (!journal.lines.empty() && journal.lines.back().kind == JournalKind::Done)
            return Damaged(journal, why, line);
        haveKey = haveKey || parsed.kind == JournalKind::Key || parsed.kind == JournalKind::Entry;
        journal.lines.push_back(static_cast<JournalLine&&>(parsed));
    }
    if (first) {
        if (why) *why = "the run journal is empty";
        return false;
    }
    return true;
}

Text AsideName(const Text& target, const uint8_t random[8]) {
    return FilePathPart(target) + "~rb" + HexOf(Text(std::string_view(reinterpret_cast<const char*>(random), 8))) +
           ".tmp";
}

Text FileIdentityMark(uint32_t volume, uint64_t index) {
    uint8_t bytes[12];
    // Big-endian, volume first and then index, 24 hex digits in all: volume 1 and index 2 give
    // "00000001" followed by "0000000000000002".
    for (int k = 0; k < 4; ++k) bytes[k] = static_cast<uint8_t>(volume >> (24 - 8 * k));
    for (int k = 0; k < 8; ++k) bytes[4 + k] = static_cast<uint8_t>(index >> (56 - 8 * k));
    return HexOf(Text(std::string_view(reinterpret_cast<const char*>(bytes), 12)));
}

Text JournalProofText(std::string_view provenBytes) {
    char digits[24];
    // The proof is "<length> <SHA-256 of those bytes>"; 24 bytes hold any size_t in decimal (at
    // most 20 digits).
    char* start = DecimalDigitsBefore(digits + sizeof digits, provenBytes.size());
    return Text(std::string_view(start, static_cast<size_t>(digits + sizeof digits - start))) + " " +
           Sha256Text(provenBytes);
}

bool ProvenJournalLength(std::string_view proof, std::string_view bytes, size_t* length) {
    size_t space = proof.find(' ');
    uint64_t n = 0;
    // The length may not exceed bytes.size(), and the hash of exactly that prefix must match the
    // proof's.
    if (space == std::string_view::npos || !ParseNumber(Piece(proof, 0, space), bytes.size(), &n)) return false;
    std::string_view prefix = Piece(bytes, 0, static_cast<size_t>(n));
    if (Piece(proof, space + 1) != Sha256Text(prefix).view()) return false;
    *length = prefix.size();
    return true;
}

void PlanRollback(const RunJournal& journal, ExistsNow exists, RollbackSink sink, void* context) {
    const std::vector<JournalLine>& lines = journal.lines;
    RollbackAction action;
    // A journal ending in "done" is a finished run: nothing is undone, and only kept copies that
    // still exist are deleted.
    if (!lines.empty() && lines.back().kind == JournalKind::Done) {
        action.step = RollbackStep::DeleteKept;
        for (const JournalLine& line : lines)
            if (line.kind == JournalKind::Aside && exists(line.other, context)) {
                action.path = line.other;
                sink(action, context);
            }
        return;
    }
    // The values first: a key the run made goes with all of them.
    bool made = false;
    for (const JournalLine& line : lines) {
        action.path = line.path;
        action.other = line.other;
        action.number = line.number;
        if (line.kind == JournalKind::Key || line.kind == JournalKind::Entry) {
            action.key = line.path;
            made = line.kind == JournalKind::Key;
            action.step = RollbackStep::DeleteKey;
            // An Entry line only sets the key its following values belong to; no deletion is sent
            // for it.
            if (made) sink(action, context);
            continue;
        }
        if (!IsValueKind(line.kind) || made) continue;
        // Value lines become deletions; String and Dword lines write their recorded data back.
        action.step = line.kind == JournalKind::Value    ? RollbackStep::DeleteValue
                      : line.kind == JournalKind::String ? RollbackStep::SetString
                                                         : RollbackStep::SetDword;
        sink(action, context);
    }
    // Files and folders have no key, so the last key seen must not carry into their actions.
    action.key = Text();
    // Files newest first, then the kept ones back, then the folders deepest
    // first: what a later line made inside an earlier one's folder goes before it.
    const JournalKind order[] = {JournalKind::New, JournalKind::Aside, JournalKind::Folder};
    const RollbackStep steps[] = {RollbackStep::DeleteFile, RollbackStep::MoveBack, RollbackStep::RemoveFolder};
    for (int pass = 0; pass < 3; ++pass)
        for (size_t k = lines.size(); k-- > 0;) {
            const JournalLine& line = lines[k];
            // Each pass walks the lines from last to first and skips any whose file is gone; for
            // an Aside line it is the kept copy (other) that must still exist to be moved back.
            if (line.kind != order[pass] || !exists(pass == 1 ? line.other : line.path, context)) continue;
            action.step = steps[pass];
            action.path = line.path;
            action.other = line.other;
            action.mark = line.mark;
            sink(action, context);
        }
}
