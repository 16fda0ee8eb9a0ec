/*
 * Converts integers to and from text, folds ASCII letters and trims blanks. IntToText and
 * DecimalDigitsBefore write their digits backwards from the end of a buffer. TextToIntDef reads
 * decimal with an optional sign, or "$" followed by hex, and returns def on any malformed or
 * out-of-range input.
 */
#include "support/strings.h"


Text IntToText(int32_t value) {
    // Twelve bytes hold the longest result, "-2147483648", which is eleven characters.
    char digits[12];
    size_t n = sizeof(digits);
    // Work on the unsigned magnitude so that the most negative value has one too.
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        digits[--n] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0) digits[--n] = '-';
    return Text(digits + n, sizeof(digits) - n);
}

// n / 10 in place, returning n % 10, in 32-bit steps: a 64-bit division links
// the compiler's division routine and its unwind table (1.5 KB) into the programs.
static uint32_t DivideBy10(uint64_t& n) {
    uint32_t high = static_cast<uint32_t>(n >> 32);
    uint32_t low = static_cast<uint32_t>(n);
    uint32_t rest = high % 10;
    // rest < 10, so each partial dividend stays below 10 * 65536.
    uint32_t middle = rest << 16 | low >> 16;
    uint32_t bottom = middle % 10 << 16 | (low & 0xFFFF);
    // Example: n = 4294967301 (high 1, low 5) gives a middle of 65536 and a bottom of 393221. The
    // quotient is 6553 << 16 | 39322 = 429496730, and the remainder is 1.
    n = static_cast<uint64_t>(high / 10) << 32 | (middle / 10) << 16 | bottom / 10;
    return bottom % 10;
}

char* DecimalDigitsBefore(char* end, uint64_t n) {
    do *--end = static_cast<char>('0' + DivideBy10(n));
    while (n != 0);
    return end;
}

char* CopyCStrLimited(char* dest, const char* source, size_t maxLength) {
    size_t i = 0;
    // At most maxLength characters are copied and the NUL follows them, so dest needs maxLength +
    // 1 bytes.
    for (; i < maxLength && source[i]; ++i) dest[i] = source[i];
    dest[i] = '\0';
    return dest;
}

char LowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

char UpperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c; }

static bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

Text TrimBlanks(const Text& s) {
    size_t first = 0, last = s.size();
    while (first < last && IsBlank(s[first])) ++first;
    while (last > first && IsBlank(s[last - 1])) --last;
    return s.Sub(first, last - first);
}

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int32_t TextToIntDef(const Text& text, int32_t def) {
    size_t i = 0, n = text.size();
    while (i < n && text[i] == ' ') ++i;
    if (i < n && text[i] == '$') {
        ++i;
        // Up to 8 hex digits fill all 32 bits, so "$FFFFFFFF" gives -1; a ninth digit gives def.
        if (i == n || n - i > 8) return def;
        uint32_t v = 0;
        for (; i < n; ++i) {
            int d = HexDigit(text[i]);
            if (d < 0) return def;
            v = v << 4 | static_cast<uint32_t>(d);
        }
        return static_cast<int32_t>(v);
    }
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i == n) return def;
    // The magnitude may reach 2147483648 only for a negative value.
    const uint32_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
    uint32_t v = 0;
    for (; i < n; ++i) {
        if (text[i] < '0' || text[i] > '9') return def;
        uint32_t d = static_cast<uint32_t>(text[i] - '0');
        // Overflow is checked before multiplying. For "2147483648" the last step has v = 214748364
        // and d = 8: the positive bound (0x7FFFFFFF - 8) / 10 is 214748363, so the result is def.
        // The negative bound is 214748364, so "-2147483648" is accepted.
        if (v > (limit - d) / 10) return def;
        v = v * 10 + d;
    }
    return negative ? static_cast<int32_t>(0u - v) : static_cast<int32_t>(v);
}
