/*
 * Holds the shared formats of the uninstall data: the log's section headers and special icon
 * slots, the log and record file names, and the install record. An InstallRecord is a malloc-grown
 * array of items: AddRecordItem appends to it, and ClearRecord destroys the items and frees the
 * array. InstallRecordText writes a version line, then one CRLF line per item, where files and
 * backups also carry a size and a FAT time. ParseInstallRecord reads that text back and leaves the
 * record empty on any bad line. MergeInstallRecords appends the older items that the newer record
 * lacks, finding them through a sorted index of hashed keys.
 */
#include "install/uninstall_log_format.h"

#include <cstdlib>
#include <new>

#include "support/paths.h"
#include "support/registry.h"
#include "support/strings.h"

static const char* const kSectionHeaders[kLogSectionCount] = {
    "[DelApp]", "[DelPaths]", "[DelFiles]", "[DelGroupIcons]", "[DelSpecialIcons]", "[DelOptions]",
};

// There is no range check: section must be one of the kLogSectionCount values.
const char* LogSectionHeader(LogSection section) { return kSectionHeaders[static_cast<int>(section)]; }

// The whole line must match exactly, case included, so a header with trailing spaces is no
// section.
bool LogSectionOf(const Text& line, LogSection* section) {
    for (int k = 0; k < kLogSectionCount; ++k)
        if (line == kSectionHeaders[k]) {
            *section = static_cast<LogSection>(k);
            return true;
        }
    return false;
}

const SpecialIconKind kSpecialIcons[kSpecialIconCount] = {
    {'s', kCsidlStartup},
    {'d', kCsidlDesktop},
    {'m', kCsidlStartMenu},
    {'r', kCsidlPrograms},
};

// Returns the icon's index in kSpecialIcons, or -1 for a letter that no icon uses.
int SpecialIconSlot(char letter) {
    for (int k = 0; k < kSpecialIconCount; ++k)
        if (kSpecialIcons[k].letter == letter) return k;
    return -1;
}

Text UninstallLogFileName(const Text& n) { return n + kLogExtension; }

Text UninstallLogName(const Text& o, const Text& n) { return WithTrailingBackslash(o) + UninstallLogFileName(n); }

Text UninstallEntryName(const Text& n, const Text& u) { return u.empty() ? n : u; }

// Allocates room for at least one int32_t, so a zero count still yields a non-null block. It
// aborts instead of returning null, and the caller releases the block with std::free.
int32_t* NewIndex(int32_t count) {
    void* memory = std::malloc(sizeof(int32_t) * static_cast<size_t>(count > 0 ? count : 1));
    if (!memory) std::abort();
    return static_cast<int32_t*>(memory);
}

Text InstallRecordName(const Text& o, const Text& n) { return WithTrailingBackslash(o) + n + kRecordExtension; }

void RecordCreatedFolder(const Text& folder, void* record) {
    AddRecordItem(*static_cast<InstallRecord*>(record), RecordKind::Folder, folder);
}

void AddRecordItem(InstallRecord& record, RecordKind kind, const Text& path, uint64_t size, uint32_t time) {
    if (record.count == record.capacity) {
        // Capacity starts at 64 and doubles, so appending 20,000 items allocates ten times, ending
        // at 32,768.
        int32_t capacity = record.capacity < 64 ? 64 : record.capacity * 2;
        // malloc, not new: operator new would bring the exception runtime into the programs.
        RecordItem* items = static_cast<RecordItem*>(std::malloc(sizeof(RecordItem) * static_cast<size_t>(capacity)));
        if (!items) std::abort();
        // Items are move-constructed into the new raw block and the old ones destroyed, since
        // malloc runs no constructors.
        for (int32_t k = 0; k < record.count; ++k) {
            ::new (&items[k]) RecordItem(static_cast<RecordItem&&>(record.items[k]));
            record.items[k].~RecordItem();
        }
        std::free(record.items);
        record.items = items;
        record.capacity = capacity;
    }
    // The slot is raw memory, so the item is constructed in place before its fields are set.
    RecordItem& item = *::new (&record.items[record.count++]) RecordItem();
    item.kind = kind;
    item.size = size;
    item.time = time;
    item.path = path;
}

InstallRecord::~InstallRecord() { ClearRecord(*this); }

// Leaves the record empty and reusable, with localTimes back to false.
void ClearRecord(InstallRecord& record) {
    for (int32_t k = 0; k < record.count; ++k) record.items[k].~RecordItem();
    std::free(record.items);
    record.items = nullptr;
    record.count = record.capacity = 0;
    record.localTimes = false;
}

namespace {

struct KindWord {
    RecordKind kind;
    const char* word;
};
constexpr KindWord kKindWords[] = {
    {RecordKind::Entry, "entry"},   {RecordKind::Folder, "folder"},     {RecordKind::File, "file"},
    {RecordKind::Backup, "backup"}, {RecordKind::Shortcut, "shortcut"},
};

bool HasSizeAndTime(RecordKind kind) { return kind == RecordKind::File || kind == RecordKind::Backup; }

// Always writes two characters, so 7 gives 07; the FAT fields passed here never exceed 63.
void TwoDigits(Text& out, uint32_t n) {
    out += static_cast<char>('0' + n / 10 % 10);
    out += static_cast<char>('0' + n % 10);
}

// DecimalDigitsBefore fills the buffer backward from end, and 20 places hold the largest uint64_t.
void Decimal(Text& out, uint64_t n) {
    char digits[20];
    char* end = digits + sizeof digits;
    char* start = DecimalDigitsBefore(end, n);
    out += std::string_view(start, static_cast<size_t>(end - start));
}

// string_view::substr throws, and would bring the exception runtime into the programs.
std::string_view Piece(std::string_view text, size_t pos, size_t n = std::string_view::npos) {
    // Both clamps keep the view inside text: a start past the end gives an empty view.
    if (pos > text.size()) pos = text.size();
    if (n > text.size() - pos) n = text.size() - pos;
    return std::string_view(text.data() + pos, n);
}

// Digits only, at most the value's own width; false on anything else.
bool ParseDecimal(std::string_view text, uint64_t* value) {
    // Nineteen digits always fit, since the largest, about 1e19, is below 2^64, about 1.8e19.
    if (text.empty() || text.size() > 19) return false;
    uint64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + static_cast<uint64_t>(c - '0');
    }
    *value = n;
    return true;
}

// Windows compares file names without case.
char Fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Compares byte by byte with ASCII letters folded to upper case, and on a shared prefix puts the
// shorter path first. Bytes compare unsigned, so non-ASCII bytes sort after ASCII.
int ComparePaths(const Text& a, const Text& b) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        char x = Fold(a[i]), y = Fold(b[i]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Files and backups share one name space: a later install may copy over an
// earlier one's backup.
int KindClass(RecordKind kind) { return HasSizeAndTime(kind) ? 0 : static_cast<int>(kind); }

// Kind class decides first, then path, so a file and a backup with the same path compare equal.
int CompareItems(const RecordItem& a, const RecordItem& b) {
    int x = KindClass(a.kind), y = KindClass(b.kind);
    if (x != y) return x < y ? -1 : 1;
    return ComparePaths(a.path, b.path);
}

// A hash of the kind's class and the path without case: most comparisons of a
// merge end on it instead of walking two long paths that share their folder.
uint32_t KeyOf(const RecordItem& item) {
    // This is FNV-1a seeded with the kind class over the folded path bytes. Items that
    // CompareItems calls equal always get equal keys, which lets the key decide order first.
    uint32_t h = 2166136261u ^ static_cast<uint32_t>(KindClass(item.kind));
    const char* p = item.path.c_str();
    for (size_t i = 0, n = item.path.size(); i < n; ++i) h = (h ^ static_cast<unsigned char>(Fold(p[i]))) * 16777619u;
    return h;
}

struct Keyed {
    const RecordItem* items;
    const uint32_t* keys;
    // Orders by key and calls CompareItems only when keys are equal. The resulting order follows
    // the hash, not the alphabet, but sort and search use the same order.
    int Compare(int32_t a, uint32_t keyB, const RecordItem& b) const {
        if (keys[a] != keyB) return keys[a] < keyB ? -1 : 1;
        return CompareItems(items[a], b);
    }
};

void SortIndex(const Keyed& k, int32_t n, int32_t* index) {
    // A heap sort: no recursion and no extra memory, whatever the order of 20,000 items.
    for (int32_t i = 0; i < n; ++i) index[i] = i;
    auto less = [&](int32_t a, int32_t b) { return k.Compare(a, k.keys[b], k.items[b]) < 0; };
    auto sift = [&](int32_t root, int32_t end) {
        while (2 * root + 1 < end) {
            int32_t child = 2 * root + 1;
            if (child + 1 < end && less(index[child], index[child + 1])) ++child;
            if (!less(index[root], index[child])) return;
            int32_t swap = index[root];
            index[root] = index[child];
            index[child] = swap;
            root = child;
        }
    };
    // Builds the heap from the last parent down, then moves the largest to the end and shrinks the
    // heap, leaving the index in ascending Compare order.
    for (int32_t start = n / 2 - 1; start >= 0; --start) sift(start, n);
    for (int32_t end = n - 1; end > 0; --end) {
        int32_t swap = index[0];
        index[0] = index[end];
        index[end] = swap;
        sift(0, end);
    }
}

bool Contains(const Keyed& k, int32_t count, const int32_t* index, const RecordItem& item) {
    uint32_t key = KeyOf(item);
    int32_t low = 0, high = count;
    // This is a binary search over [low, high) of the sorted index; mid is computed so that low
    // plus high cannot overflow.
    while (low < high) {
        int32_t mid = low + (high - low) / 2;
        int c = k.Compare(index[mid], key, item);
        if (c == 0) return true;
        if (c < 0)
            low = mid + 1;
        else
            high = mid;
    }
    return false;
}

}  // namespace

// FAT packs year minus 1980 in bits 25-31, month in 21-24, day in 16-20, hour in 11-15, minute in
// 5-10 and seconds halved in 0-4. For example, a year field of 44 prints 2024, and low bits of 10
// print seconds 20.
Text FatTimeText(uint32_t time) {
    Text out;
    Decimal(out, 1980 + (time >> 25));
    out += '-';
    TwoDigits(out, time >> 21 & 15);
    out += '-';
    TwoDigits(out, time >> 16 & 31);
    out += ' ';
    TwoDigits(out, time >> 11 & 31);
    out += ':';
    TwoDigits(out, time >> 5 & 63);
    out += ':';
    TwoDigits(out, (time & 31) * 2);
    return out;
}

bool ParseFatTimeText(std::string_view text, uint32_t* time) {
    // "YYYY-MM-DD hh:mm:ss"
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return false;
    // The fields are parsed into 64-bit values for ParseDecimal; the range check then keeps each
    // within its FAT field before packing, the reverse of FatTimeText.
    uint64_t year, month, day, hour, minute, second;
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
    Text out;
    out += kRecordVersionLine;
    out += "\r\n";
    // Items are written in their order in the record; after a merge, that is the newer run's items
    // followed by the older ones it kept.
    for (int32_t k = 0; k < record.count; ++k) {
        const RecordItem& item = record.items[k];
        // Each line's head is made in one buffer: appended piece by piece, 20,000
        // lines cost as much as writing the file.
        char head[64];
        char* p = head;
        // The longest head is a backup: a 6-letter word, up to 20 size digits, a 19-character time
        // and three spaces, 49 bytes within 64.
        for (const KindWord& w : kKindWords)
            if (w.kind == item.kind)
                for (const char* c = w.word; *c;) *p++ = *c++;
        *p++ = ' ';
        if (HasSizeAndTime(item.kind)) {
            char digits[24];
            char* start = DecimalDigitsBefore(digits + sizeof digits, item.size);
            while (start < digits + sizeof digits) *p++ = *start++;
            *p++ = ' ';
            uint32_t t = item.time;
            uint32_t year = 1980 + (t >> 25);
            uint32_t fields[] = {t >> 21 & 15, t >> 16 & 31, t >> 11 & 31, t >> 5 & 63, (t & 31) * 2};
            const char separators[] = "-- ::";
            // The year is written right to left into four places; 1980 plus a 7-bit field is at
            // most 2107, so it always has four digits.
            for (int d = 3; d >= 0; --d) p[d] = static_cast<char>('0' + year % 10), year /= 10;
            p += 4;
            for (int f = 0; f < 5; ++f) {
                *p++ = separators[f];
                *p++ = static_cast<char>('0' + fields[f] / 10 % 10);
                *p++ = static_cast<char>('0' + fields[f] % 10);
            }
            *p++ = ' ';
        }
        out += std::string_view(head, static_cast<size_t>(p - head));
        out += item.path;
        out += "\r\n";
    }
    return out;
}

// Always returns false, so a parse can fail in one statement; the quoted line is cut to 200 bytes.
static bool Damaged(InstallRecord& record, Text* why, std::string_view line) {
    ClearRecord(record);
    if (why) *why = Text("a line the install record cannot hold: ") + Text(Piece(line, 0, 200));
    return false;
}

bool ParseInstallRecord(std::string_view text, InstallRecord& record, Text* why) {
    // Cleared first, so the record holds nothing on failure and only the parsed items on success.
    ClearRecord(record);
    bool first = true;
    while (!text.empty()) {
        size_t end = text.find('\n');
        // Every line, the last included, must end in CRLF; text that stops without a newline is
        // damaged.
        if (end == std::string_view::npos) return Damaged(record, why, text);  // cut short
        std::string_view line = Piece(text, 0, end);
        text.remove_prefix(end + 1);
        if (line.empty() || line.back() != '\r') return Damaged(record, why, line);
        line.remove_suffix(1);
        // Any byte below 32, tab included, is refused, so no path can carry a hidden line break.
        for (char c : line)
            if (static_cast<unsigned char>(c) < 32) return Damaged(record, why, line);
        if (first) {
            // Either accepted version line passes; which one it was is kept in localTimes.
            record.localTimes = line == kLocalTimeRecordVersionLine;
            if (line != kRecordVersionLine && !record.localTimes) {
                ClearRecord(record);
                if (why) *why = "not an install record of this version";
                return false;
            }
            first = false;
            continue;
        }
        size_t space = line.find(' ');
        if (space == std::string_view::npos) return Damaged(record, why, line);
        // The kind word must match exactly, so a different case, or a second space before the size
        // or path, makes the line damaged.
        std::string_view word = Piece(line, 0, space), rest = Piece(line, space + 1);
        const KindWord* kind = nullptr;
        for (const KindWord& w : kKindWords)
            if (word == w.word) kind = &w;
        if (!kind) return Damaged(record, why, line);
        uint64_t size = 0;
        uint32_t time = 0;
        if (HasSizeAndTime(kind->kind)) {
            size_t gap = rest.find(' ');
            // For example, file 1234 2024-03-15 10:30:20 C:\A.txt has its gap at 4. The
            // 19-character time is read from 5, a space is required at 24, and the path starts at
            // 25.
            if (gap == std::string_view::npos || !ParseDecimal(Piece(rest, 0, gap), &size) ||
                rest.size() < gap + 1 + 19 + 1 || !ParseFatTimeText(Piece(rest, gap + 1, 19), &time) ||
                rest[gap + 20] != ' ')
                return Damaged(record, why, line);
            rest.remove_prefix(gap + 21);
        }
        // An empty path, or one starting with a space, is refused; trailing spaces stay part of
        // the path.
        if (rest.empty() || rest.front() == ' ') return Damaged(record, why, line);
        AddRecordItem(record, kind->kind, Text(rest), size, time);
    }
    // Text with no lines at all has no version line and is refused.
    if (first) {
        if (why) *why = "the install record is empty";
        return false;
    }
    return true;
}

void MergeInstallRecords(InstallRecord& newer, const InstallRecord& older) {
    // An empty older record leaves newer untouched and allocates nothing.
    if (older.count == 0) return;
    // Only the newer run's own items are searched: older's are appended meanwhile.
    int32_t newerCount = newer.count;
    int32_t* index = NewIndex(newerCount);
    uint32_t* keys = static_cast<uint32_t*>(static_cast<void*>(NewIndex(newerCount)));
    for (int32_t k = 0; k < newerCount; ++k) keys[k] = KeyOf(newer.items[k]);
    Keyed keyed{newer.items, keys};
    SortIndex(keyed, newerCount, index);
    for (int32_t k = 0; k < older.count; ++k) {
        const RecordItem& item = older.items[k];
        // Contains reads only the first newerCount items, which keep their positions through the
        // appends even when the block moves.
        keyed.items = newer.items;  // the appends may have moved them
        // Equality follows CompareItems: a newer file at a path keeps out an older backup there,
        // and paths match without case.
        if (!Contains(keyed, newerCount, index, item)) AddRecordItem(newer, item.kind, item.path, item.size, item.time);
    }
    std::free(keys);
    std::free(index);
}
