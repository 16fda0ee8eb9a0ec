/*
 * Decodes and checks UTF-8: ValidSequence reads one strict sequence, and validation, the
 * script-encoding choice and single-character decoding are built on it. Character counting and
 * prefix cutting only skip continuation bytes, so they do not validate. The letter test searches a
 * fixed table of code point ranges.
 */
#include "support/utf8.h"

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// Continuation bytes have the form 10xxxxxx; the counting functions treat every other byte as the
// start of a character.
bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// string_view's substr would bring the library's exception code into both
// programs; these never throw (callers keep pos and n within the view).
std::string_view From(std::string_view s, size_t pos) { return std::string_view(s.data() + pos, s.size() - pos); }
// n is clamped to the view's size, so npos from a failed find keeps the whole view.
std::string_view Head(std::string_view s, size_t n) { return std::string_view(s.data(), n < s.size() ? n : s.size()); }

// Length of the valid sequence at s[0], or 0.
size_t ValidSequence(std::string_view s, uint32_t* codePoint) {
    // s must be non-empty, since s[0] is read unchecked; DecodeFirst tests for empty first, and
    // IsValidUtf8 only calls with bytes left.
    unsigned char b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80) {
        *codePoint = b0;
        return 1;
    }
    size_t need;
    uint32_t cp, min;
    // Lead bytes 0xC0 and 0xC1, stray continuation bytes, and 0xF5 to 0xFF all end up in the else
    // branch and fail.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 2, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 3, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of s is invalid rather than partly decoded.
    if (s.size() < need) return 0;
    for (size_t i = 1; i < need; ++i) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        if (!IsContinuation(b)) return 0;
        // Example: E2 82 AC gives cp 0x2, then 0x82, then 0x20AC, which passes min 0x800.
        cp = (cp << 6) | (b & 0x3F);
    }
    // min rejects overlong forms: E0 80 80 decodes to 0, below 0x800. Surrogate halves and values
    // past 0x10FFFF are refused too.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    *codePoint = cp;
    return need;
}

struct Range {
    uint32_t first, last;
};

// Letter blocks of the common alphabets; signs, digits and punctuation of
// these blocks are left out where they sit apart from the letters.
constexpr Range kLetters[] = {
    {'A', 'Z'},         {'a', 'z'},         {0x00AA, 0x00AA},   {0x00B5, 0x00B5},   {0x00BA, 0x00BA},
    {0x00C0, 0x00D6},   {0x00D8, 0x00F6},   {0x00F8, 0x02AF},   {0x0370, 0x0373},   {0x0376, 0x0377},
    {0x037B, 0x037D},   {0x0386, 0x0386},   {0x0388, 0x03FF},   {0x0400, 0x0481},   {0x048A, 0x052F},
    {0x0531, 0x0556},   {0x0561, 0x0587},   {0x05D0, 0x05EA},   {0x0620, 0x064A},   {0x0671, 0x06D3},
    {0x0904, 0x0939},   {0x0E01, 0x0E30},   {0x10A0, 0x10FF},   {0x1E00, 0x1FBC},   {0x3041, 0x3096},
    {0x30A1, 0x30FA},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
    {0x20000, 0x2FA1F},
};

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    uint32_t cp;
    // The loop advances by whole sequences, so each continuation byte is checked against its lead;
    // an empty view is valid.
    for (size_t i = 0; i < bytes.size();) {
        size_t n = ValidSequence(From(bytes, i), &cp);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

bool HasByteAbove127(std::string_view bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) > 127) return true;
    return false;
}

EncodingChoice DecideScriptEncoding(std::string_view bytes) {
    EncodingChoice choice;
    if (Head(bytes, kUtf8Bom.size()) == kUtf8Bom) {
        choice.encoding = TextEncoding::Utf8;
        choice.bomSize = kUtf8Bom.size();
        return choice;
    }
    // Without a Ctrl-Z, find gives npos and Head keeps every byte.
    std::string_view script = Head(bytes, bytes.find('\x1A'));
    // Valid UTF-8 alone is not enough: a script of ASCII bytes only stays Legacy.
    if (HasByteAbove127(script) && IsValidUtf8(script)) choice.encoding = TextEncoding::Utf8;
    return choice;
}

uint32_t DecodeFirst(std::string_view s, size_t* length) {
    uint32_t cp = kReplacement;
    size_t n = s.empty() ? 0 : ValidSequence(s, &cp);
    if (n == 0) cp = kReplacement;
    *length = n ? n : (s.empty() ? 0 : 1);
    return cp;
}

bool IsLetterCodePoint(uint32_t codePoint) {
    for (const Range& r : kLetters)
        if (codePoint >= r.first && codePoint <= r.last) return true;
    return false;
}

size_t Utf8PrefixBytesFrom(const Text& s, size_t pos, size_t maxChars) {
    return pos >= s.size() ? 0 : Utf8PrefixBytes(From(s.view(), pos), maxChars);
}

size_t Utf8CharCount(std::string_view s) {
    size_t n = 0;
    // Nothing is validated here: a stray continuation byte adds nothing, and an invalid lead byte
    // counts as one character.
    for (char c : s)
        if (!IsContinuation(static_cast<unsigned char>(c))) ++n;
    return n;
}

size_t Utf8PrefixBytes(std::string_view s, size_t maxChars) {
    size_t i = 0;
    for (size_t chars = 0; i < s.size(); ++i) {
        // chars counts lead bytes; the break comes at lead byte number maxChars+1, so i stops just
        // before it. Example: 61 C3 A9 62 with maxChars 2 breaks at i = 3, keeping "a" and the
        // two-byte character.
        if (!IsContinuation(static_cast<unsigned char>(s[i])) && chars++ == maxChars) break;
    }
    return i;
}

Text SubChars(const Text& s, size_t pos, size_t maxChars) {
    // pos is a byte offset taken as given; it is not moved to a character boundary.
    if (pos >= s.size()) return Text();
    std::string_view rest = From(s.view(), pos);
    return Text(Head(rest, Utf8PrefixBytes(rest, maxChars)));
}
