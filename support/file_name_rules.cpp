/*
 * Checks file and folder names against the rules of Windows volumes. ProblemOfName tests one piece
 * in a fixed order and reports the first problem it finds, ProblemOfPackagePath applies that test
 * to each backslash-separated piece, and NameProblemText gives the message for a problem.
 * FindCaseCollisions reports names that differ only in case, using a hash table sized to the
 * number of names.
 */
#include "support/file_name_rules.h"

#include <cstdlib>
#include <cstring>

#include "support/name_case.h"
#include "support/utf8.h"

namespace {

// The limit for one piece, counted in UTF-16 units rather than bytes.
constexpr size_t kMaxPieceUnits = 255;

// string_view::substr throws, and would bring the exception runtime into the programs.
std::string_view Piece(std::string_view text, size_t pos, size_t n) {
    // Clamps pos and n instead of throwing, so an npos length takes the rest of text.
    if (pos > text.size()) pos = text.size();
    if (n > text.size() - pos) n = text.size() - pos;
    return std::string_view(text.data() + pos, n);
}

bool SameAscii(std::string_view a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
        if (c != b[i]) return false;
    }
    return true;
}

// A digit of a serial or parallel port: 1-9, and since Windows 10 the
// superscripts ¹ ² ³, which the system reads as 1, 2, 3.
bool IsPortDigit(std::string_view d) {
    return (d.size() == 1 && d[0] >= '1' && d[0] <= '9') ||
           (d.size() == 2 && d[0] == '\xC2' && (d[1] == '\xB9' || d[1] == '\xB2' || d[1] == '\xB3'));
}

// The system opens the device whatever follows the first dot, and blanks
// before that dot do not count ("nul .txt" is NUL).
bool IsDeviceName(std::string_view piece) {
    size_t dot = piece.find('.');
    std::string_view base = Piece(piece, 0, dot);
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (SameAscii(base, device)) return true;
    // COM or LPT makes a device name only with exactly one port digit after it: COM1 and LPT¹ are
    // devices, while COM10 and COM are not.
    return base.size() >= 4 && (SameAscii(Piece(base, 0, 3), "COM") || SameAscii(Piece(base, 0, 3), "LPT")) &&
           IsPortDigit(Piece(base, 3, base.size()));
}

size_t Utf16Units(std::string_view valid) {
    size_t units = 0;
    // A code point of 0x10000 or above needs a surrogate pair, so it counts as two units.
    for (size_t i = 0, n = 0; i < valid.size(); i += n) units += DecodeFirst(Piece(valid, i, valid.size()), &n) >= 0x10000 ? 2 : 1;
    return units;
}

}  // namespace

NameProblem ProblemOfName(std::string_view piece) {
    if (piece.empty()) return NameProblem::EmptyPiece;
    // UTF-8 validity is tested first, so the later byte tests and the UTF-16 count see only
    // well-formed text.
    if (!IsValidUtf8(piece)) return NameProblem::NotUtf8;
    // Bytes of multi-byte characters are all above 127, so only control bytes below 32 and the
    // listed ASCII signs are refused.
    for (char c : piece)
        if (static_cast<unsigned char>(c) < 32 || std::strchr("<>:\"/\\|?*", c)) return NameProblem::ForbiddenCharacter;
    if (IsDeviceName(piece)) return NameProblem::DeviceName;
    // One trailing dot or blank is enough to fail: "b.txt." and "b " both stop here.
    if (piece.back() == '.' || piece.back() == ' ') return NameProblem::EndsInDotOrBlank;
    if (Utf16Units(piece) > kMaxPieceUnits) return NameProblem::TooLong;
    return NameProblem::None;
}

NameProblem ProblemOfPackagePath(std::string_view path) {
    size_t start = 0;
    for (;;) {
        size_t slash = path.find('\\', start);
        // With no further slash, the last piece runs to the end; a leading, trailing or doubled
        // backslash gives an empty piece.
        NameProblem p = ProblemOfName(Piece(path, start, slash == std::string_view::npos ? slash : slash - start));
        if (p != NameProblem::None || slash == std::string_view::npos) return p;
        start = slash + 1;
    }
}

const char* NameProblemText(NameProblem problem) {
    switch (problem) {
        case NameProblem::None: break;
        case NameProblem::EmptyPiece: return "has an empty name between its \"\\\"";
        case NameProblem::NotUtf8: return "is not a UTF-8 name";
        case NameProblem::ForbiddenCharacter:
            return "holds a character Windows forbids in names (< > : \" / \\ | ? * or a control character)";
        case NameProblem::DeviceName: return "is a device name on Windows (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, ...), whatever its extension";
        case NameProblem::EndsInDotOrBlank: return "ends in a dot or a blank, which Windows drops from a name";
        case NameProblem::TooLong: return "has a name longer than the 255 characters Windows allows";
    }
    return "";
}

bool FindCaseCollisions(const void* names, uint32_t count, NameAt nameAt, CollisionFound found, void* context) {
    // Open addressing on the name's hash without case: linear in the number
    // of names, whatever their order.
    struct Slot {
        uint32_t hash;
        uint32_t indexPlusOne;  // 0: empty
    };
    // The slot count is a power of two, from 16 up, and at least twice count, so hash & (size - 1)
    // picks a slot: 5 names give 16 slots, and 20 names give 64.
    uint32_t size = 16;
    while (size < count * 2u && size < 0x80000000u) size *= 2;
    Slot* slots = static_cast<Slot*>(std::calloc(size, sizeof(Slot)));
    if (!slots) return false;
    for (uint32_t i = 0; i < count; ++i) {
        std::string_view name = nameAt(names, i);
        uint32_t hash = NameCaseHash(name, 0);
        for (uint32_t at = hash & (size - 1);; at = (at + 1) & (size - 1)) {
            Slot& s = slots[at];
            if (s.indexPlusOne == 0) {
                s = Slot{hash, i + 1};
                break;
            }
            // Only the first of the equal names stays in the table, so three equal names give
            // found(0, 1) and found(0, 2).
            if (s.hash == hash && SameNameNoCase(nameAt(names, s.indexPlusOne - 1), name)) {
                found(s.indexPlusOne - 1, i, context);
                break;
            }
        }
    }
    std::free(slots);
    return true;
}
