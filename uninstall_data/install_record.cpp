/*
 * Writes, parses and merges install records: a version line, an optional mode line, then one line
 * per item with a kind word and, for files and backups, a decimal size and a FAT date and time
 * before the path, each line ending in CRLF. ParseInstallRecord accepts the current version or the
 * local-time one, flagging the latter in localTimes, and empties the record on any damaged line.
 * MergeInstallRecords adds to a newer record each older item it lacks, matching by hash, kind
 * class and path without case, so a file and a backup of one path count as one item.
 */
#include "uninstall_data/install_record.h"

#include <algorithm>

#include "support/name_case.h"
#include "support/paths.h"
#include "support/strings.h"

Text InstallRecordName(const Text& o, const Text& n) { return WithTrailingBackslash(o) + n + kRecordExtension; }

bool HasSizeAndTime(RecordKind kind) { return kind == RecordKind::File || kind == RecordKind::Backup; }

void AddRecordItem(InstallRecord& record, RecordKind kind, const Text& path, uint64_t size, uint32_t time) {
    RecordItem item;
    item.kind = kind;
    item.size = size;
    item.time = time;
    item.path = path;
    record.items.push_back(static_cast<RecordItem&&>(item));
}

void AddRecordItem(InstallRecord& record, const RecordItem& item) { record.items.push_back(item); }

// Shaped as a callback with a void* context, which must point to an InstallRecord.
void RecordCreatedFolder(const Text& folder, void* record) {
    AddRecordItem(*static_cast<InstallRecord*>(record), RecordKind::Folder, folder);
}

namespace {

struct KindWord {
    RecordKind kind;
    const char* word;
};
constexpr KindWord kKindWords[] = {
    {RecordKind::Destination, "destination"}, {RecordKind::Entry, "entry"},   {RecordKind::Folder, "folder"},     {RecordKind::File, "file"},
    {RecordKind::Backup, "backup"}, {RecordKind::Shortcut, "shortcut"}, {RecordKind::Pending, "pending"},
};

constexpr char kVersionWord[] = "InstallRecord ";
constexpr size_t kFatTimeLength = 19;  // "YYYY-MM-DD hh:mm:ss"

Text VersionLine(int version) { return Text(kVersionWord) + IntToText(version); }

// string_view::substr throws, and would bring the exception runtime into the programs.
std::string_view Piece(std::string_view text, size_t pos, size_t n = std::string_view::npos) {
    // Position and length are both clamped to the text, so any pos and n give a view, empty at
    // worst.
    if (pos > text.size()) pos = text.size();
    if (n > text.size() - pos) n = text.size() - pos;
    return std::string_view(text.data() + pos, n);
}

// Digits only, at most the value's own width; false on anything else.
bool ParseDecimal(std::string_view text, uint64_t* value) {
    // Nineteen digits keep n within uint64_t: 9,999,999,999,999,999,999 is below 2^64, about 1.8
    // times 10^19.
    if (text.empty() || text.size() > 19) return false;
    uint64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + static_cast<uint64_t>(c - '0');
    }
    *value = n;
    return true;
}

// The kFatTimeLength characters of a FAT date and time at p; returns their end.
char* PutFatTime(char* p, uint32_t t) {
    // Bits 25 and up hold the years since 1980, then 4 bits of month, 5 of day, 5 of hour, 6 of
    // minute and 5 of two-second units; e.g. t = 0 writes "1980-00-00 00:00:00".
    uint32_t year = 1980 + (t >> 25);
    uint32_t fields[] = {t >> 21 & 15, t >> 16 & 31, t >> 11 & 31, t >> 5 & 63, (t & 31) * 2};
    const char separators[] = "-- ::";
    // The year, 1980 to 2107, always has four digits and is written from its last digit back.
    for (int d = 3; d >= 0; --d) p[d] = static_cast<char>('0' + year % 10), year /= 10;
    p += 4;
    // Each field gets exactly two digits after its separator; seconds reach 62 at most.
    for (int f = 0; f < 5; ++f) {
        *p++ = separators[f];
        *p++ = static_cast<char>('0' + fields[f] / 10 % 10);
        *p++ = static_cast<char>('0' + fields[f] % 10);
    }
    return p;
}

// Files and backups share one name space: a later install may copy over an
// earlier one's backup.
int KindClass(RecordKind kind) { return HasSizeAndTime(kind) ? 0 : static_cast<int>(kind); }

// A hash of the kind's class and the path without case: most comparisons of a
// merge end on it instead of walking two long paths that share their folder.
uint32_t KeyOf(const RecordItem& item) {
    return NameCaseHash(item.path.view(), static_cast<uint32_t>(KindClass(item.kind)));
}

struct Keyed {
    uint32_t key;
    const RecordItem* item;
};

// Orders by hash, then kind class, then path without case: not alphabetical, but consistent for
// sort and lower_bound, and 0 means the same item for merging.
int Compare(const Keyed& a, const Keyed& b) {
    if (a.key != b.key) return a.key < b.key ? -1 : 1;
    int x = KindClass(a.item->kind), y = KindClass(b.item->kind);
    if (x != y) return x < y ? -1 : 1;
    return CompareTextNoCase(a.item->path, b.item->path);
}

bool Damaged(InstallRecord& record, Text* why, std::string_view line) {
    // A damaged record is emptied, so callers never get part of its items; the reason quotes at
    // most 200 characters of the line.
    record.items.clear();
    record.modeBits = 0;
    if (why) *why = Text("a line the install record cannot hold: ") + Text(Piece(line, 0, 200));
    return false;
}

}  // namespace

Text FatTimeText(uint32_t time) {
    char text[kFatTimeLength];
    // PutFatTime writes exactly kFatTimeLength characters and no terminator, so the length comes
    // from the end it returns.
    return Text(text, static_cast<size_t>(PutFatTime(text, time) - text));
}

bool ParseFatTimeText(std::string_view text, uint32_t* time) {
    if (text.size() != kFatTimeLength || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return false;
    uint64_t year, month, day, hour, minute, second;
    // Each field comes from fixed columns: year 0 to 3, month 5 and 6, day 8 and 9, hour 11 and
    // 12, minute 14 and 15, second 17 and 18.
    if (!ParseDecimal(Piece(text, 0, 4), &year) || !ParseDecimal(Piece(text, 5, 2), &month) ||
        !ParseDecimal(Piece(text, 8, 2), &day) || !ParseDecimal(Piece(text, 11, 2), &hour) ||
        !ParseDecimal(Piece(text, 14, 2), &minute) || !ParseDecimal(Piece(text, 17, 2), &second))
        return false;
    // Whatever the fields of a FAT time can hold, as the writer writes any of them
    // (a file older than 1980 has time 0, "1980-00-00 00:00:00").
    if (year < 1980 || year > 2107 || month > 15 || day > 31 || hour > 31 || minute > 63 || second > 62 ||
        second % 2 != 0)
        return false;
    *time = static_cast<uint32_t>((year - 1980) << 25 | month << 21 | day << 16 | hour << 11 | minute << 5 | second / 2);
    return true;
}

Text InstallRecordText(const InstallRecord& record) {
    Text out = VersionLine(kRecordVersion);
    out += "\r\n";
    // Writes "mode 64" for 64, "mode 32" for any other nonzero value, and no mode line for zero.
    if (record.modeBits) out += record.modeBits == 64 ? "mode 64\r\n" : "mode 32\r\n";
    for (const RecordItem& item : record.items) {
        // Each line's head is made in one buffer: appended piece by piece, 20,000
        // lines cost as much as writing the file.
        char head[64];
        // The longest head is "backup", a blank, at most 20 digits, a blank, 19 time characters
        // and a blank: 48 characters, within the 64.
        char* p = head;
        for (const KindWord& w : kKindWords)
            if (w.kind == item.kind)
                for (const char* c = w.word; *c;) *p++ = *c++;
        *p++ = ' ';
        if (HasSizeAndTime(item.kind)) {
            char digits[24];
            // The digits are filled back from the buffer's end, and start marks the first of them.
            char* start = DecimalDigitsBefore(digits + sizeof digits, item.size);
            while (start < digits + sizeof digits) *p++ = *start++;
            *p++ = ' ';
            p = PutFatTime(p, item.time);
            *p++ = ' ';
        }
        out += std::string_view(head, static_cast<size_t>(p - head));
        out += item.path;
        out += "\r\n";
    }
    return out;
}

bool ParseInstallRecord(std::string_view text, InstallRecord& record, Text* why) {
    record.items.clear();
    record.localTimes = false;
    record.modeBits = 0;
    bool first = true;
    while (!text.empty()) {
        size_t end = text.find('\n');
        // A last line without "\n" counts as cut short, so every line, the last included, must end
        // in CRLF.
        if (end == std::string_view::npos) return Damaged(record, why, text);  // cut short
        std::string_view line = Piece(text, 0, end);
        text.remove_prefix(end + 1);
        if (line.empty() || line.back() != '\r') return Damaged(record, why, line);
        line.remove_suffix(1);
        // Any control character, a tab included, damages the record.
        for (char c : line)
            if (static_cast<unsigned char>(c) < 32) return Damaged(record, why, line);
        if (first) {
            // The local-time version is accepted and flagged; any other first line rejects the
            // record.
            record.localTimes = line == VersionLine(kLocalTimeRecordVersion).view();
            if (line != VersionLine(kRecordVersion).view() && !record.localTimes) {
                record.items.clear();
                if (why) *why = "not an install record of this version";
                return false;
            }
            first = false;
            continue;
        }
        // A mode line may come anywhere after the version line, and the last one wins.
        if (line == "mode 64" || line == "mode 32") {
            record.modeBits = line == "mode 64" ? 64 : 32;
            continue;
        }
        size_t space = line.find(' ');
        if (space == std::string_view::npos) return Damaged(record, why, line);
        std::string_view word = Piece(line, 0, space), rest = Piece(line, space + 1);
        const KindWord* kind = nullptr;
        // Kind words match exactly, so case matters.
        for (const KindWord& w : kKindWords)
            if (word == w.word) kind = &w;
        if (!kind) return Damaged(record, why, line);
        uint64_t size = 0;
        uint32_t time = 0;
        if (HasSizeAndTime(kind->kind)) {
            size_t gap = rest.find(' ');
            // The rest must be digits, a blank, the 19-character time, a blank and the path; the
            // length check comes before the byte after the time is read.
            if (gap == std::string_view::npos || !ParseDecimal(Piece(rest, 0, gap), &size) ||
                rest.size() < gap + 1 + kFatTimeLength + 1 ||
                !ParseFatTimeText(Piece(rest, gap + 1, kFatTimeLength), &time) ||
                rest[gap + 1 + kFatTimeLength] != ' ')
                return Damaged(record, why, line);
            rest.remove_prefix(gap + 1 + kFatTimeLength + 1);
        }
        // A path must follow, and it may not begin with a blank; blanks inside it are kept.
        if (rest.empty() || rest.front() == ' ') return Damaged(record, why, line);
        AddRecordItem(record, kind->kind, Text(rest), size, time);
    }
    // first still true means not even a version line was read.
    if (first) {
        if (why) *why = "the install record is empty";
        return false;
    }
    return true;
}

void MergeInstallRecords(InstallRecord& newer, const InstallRecord& older) {
    if (older.items.empty()) return;
    // Only the newer run's own items are searched: older's are appended meanwhile.
    std::vector<Keyed> index;
    index.reserve(newer.items.size());
    for (const RecordItem& item : newer.items) index.push_back(Keyed{KeyOf(item), &item});
    auto less = [](const Keyed& a, const Keyed& b) { return Compare(a, b) < 0; };
    // Sorted with the same Compare that lower_bound uses below, so the search finds equal items.
    std::sort(index.begin(), index.end(), less);
    std::vector<const RecordItem*> added;
    for (const RecordItem& item : older.items) {
        // An earlier install's replacement at restart has long happened or been overtaken.
        if (item.kind == RecordKind::Pending) continue;
        Keyed probe{KeyOf(item), &item};
        auto at = std::lower_bound(index.begin(), index.end(), probe, less);
        // Compare gives 0 only for the same kind class and path without case, so an older file
        // whose path the newer run backed up is not added again.
        if (at == index.end() || Compare(*at, probe) != 0) added.push_back(&item);
    }
    // Appended only now: the index points into newer's items.
    for (const RecordItem* item : added) AddRecordItem(newer, *item);
}
