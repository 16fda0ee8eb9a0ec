#include "support/name_case.h"

#include <cstring>

#include "platform/platform.h"
#include "support/utf8.h"

namespace {

// Above every code point: a byte that begins no UTF-8 sequence stands for itself.
constexpr uint32_t kRawByte = 0x110000;

// The first character of s upper-cased, and its length in bytes. ASCII needs
// no call: every table upper-cases it alike.
uint32_t FoldedFirst(std::string_view s, size_t* length) {
    unsigned char b = static_cast<unsigned char>(s[0]);
    if (b < 0x80) {
        *length = 1;
        return b >= 'a' && b <= 'z' ? b - 32u : b;
    }
    uint32_t cp = DecodeFirst(s, length);
    if (cp == 0xFFFD && *length == 1) return kRawByte + b;
    // The table holds the Basic Multilingual Plane only, as the volumes' own does.
    return cp < 0x10000 ? PlatUpcaseUnit(static_cast<uint16_t>(cp)) : cp;
}

std::string_view From(std::string_view s, size_t at) { return std::string_view(s.data() + at, s.size() - at); }

int32_t Compare(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        size_t n = 0, m = 0;
        uint32_t x = FoldedFirst(From(a, i), &n), y = FoldedFirst(From(b, j), &m);
        if (x != y) return x < y ? -1 : 1;
        i += n;
        j += m;
    }
    return i < a.size() ? 1 : j < b.size() ? -1 : 0;
}

void AppendUtf8(Text& out, uint32_t cp) {
    char bytes[4];
    size_t n = 0;
    if (cp >= kRawByte) {
        bytes[n++] = static_cast<char>(cp - kRawByte);
    } else if (cp < 0x80) {
        bytes[n++] = static_cast<char>(cp);
    } else if (cp < 0x800) {
        bytes[n++] = static_cast<char>(0xC0 | cp >> 6);
        bytes[n++] = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        bytes[n++] = static_cast<char>(0xE0 | cp >> 12);
        bytes[n++] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        bytes[n++] = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        bytes[n++] = static_cast<char>(0xF0 | cp >> 18);
        bytes[n++] = static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        bytes[n++] = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        bytes[n++] = static_cast<char>(0x80 | (cp & 0x3F));
    }
    out += std::string_view(bytes, n);
}

// One star remembered at a time: the last star's retry covers every earlier
// one, so the match stays linear in practice and never recurses. Positions
// move by whole characters, so "?" takes one letter however many bytes it has.
bool MatchFrom(std::string_view p, std::string_view n) {
    size_t pi = 0, ni = 0, star = 0, retry = 0;
    bool starred = false;
    while (ni < n.size()) {
        size_t pl = 0, nl = 0;
        uint32_t nc = FoldedFirst(From(n, ni), &nl);
        if (pi < p.size() && p[pi] == '*') {
            star = ++pi;
            retry = ni;
            starred = true;
            continue;
        }
        uint32_t pc = pi < p.size() ? FoldedFirst(From(p, pi), &pl) : 0;
        if (pi < p.size() && (pc == '?' || pc == nc)) {
            pi += pl;
            ni += nl;
        } else if (starred) {
            pi = star;
            FoldedFirst(From(n, retry), &nl);
            ni = retry += nl;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}

}  // namespace

int32_t CompareNameNoCase(std::string_view a, std::string_view b) { return Compare(a, b); }

Text UpperText(const Text& s) {
    Text out;
    std::string_view v = s.view();
    for (size_t i = 0, n = 0; i < v.size(); i += n) AppendUtf8(out, FoldedFirst(From(v, i), &n));
    return out;
}

uint32_t NameCaseHash(std::string_view name, uint32_t seed) {
    uint32_t h = 2166136261u ^ seed;
    for (size_t i = 0, n = 0; i < name.size(); i += n) {
        uint32_t c = FoldedFirst(From(name, i), &n);
        for (int k = 0; k < 3; ++k, c >>= 8) h = (h ^ (c & 0xFF)) * 16777619u;
    }
    return h;
}

bool MatchesNamePattern(const char* pattern, size_t patternLength, const char* name, size_t nameLength) {
    std::string_view p(pattern, patternLength), n(name, nameLength);
    if (MatchFrom(p, n)) return true;
    if (std::memchr(name, '.', nameLength)) return false;
    // "x.*" and "x." take a name without an extension as "x" does.
    size_t cut = patternLength >= 2 && pattern[patternLength - 2] == '.' && pattern[patternLength - 1] == '*' ? 2
                 : patternLength >= 1 && pattern[patternLength - 1] == '.'                                   ? 1
                                                                                                             : 0;
    return cut && MatchFrom(std::string_view(pattern, patternLength - cut), n);
}
