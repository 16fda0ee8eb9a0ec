// UTF-8, the encoding of every text inside both programs: the test that tells
// a UTF-8 script from one in the system's legacy code page, and the character
// counting that keeps a length limit from cutting a character in two.
// Pure functions, no platform calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/text.h"

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

enum class TextEncoding : uint8_t { Legacy, Utf8 };

struct EncodingChoice {
    TextEncoding encoding = TextEncoding::Legacy;
    size_t bomSize = 0;  // 3 when the bytes begin with the byte-order mark
};

// Strict: no overlong forms, no surrogates, nothing above U+10FFFF, no cut
// sequence at the end.
bool IsValidUtf8(std::string_view bytes);
bool HasByteAbove127(std::string_view bytes);
// A script is UTF-8 when it begins with the byte-order mark, or when its bytes
// up to the first Ctrl-Z (the end of a script) are valid UTF-8 and hold a byte
// above 127; anything else is read in the legacy code page. Bytes after the
// Ctrl-Z, such as a signature appended to a packed program, are not looked at.
EncodingChoice DecideScriptEncoding(std::string_view bytes);

// The code point that begins s (0xFFFD for a byte that begins no valid
// sequence); *length is the bytes it takes (at least 1 for a non-empty s).
uint32_t DecodeFirst(std::string_view s, size_t* length);
// Letters of the alphabets the table in utf8.cpp names (Latin, Greek,
// Cyrillic, Armenian, Hebrew, Arabic, Devanagari, Thai, Georgian, Japanese
// kana, Hangul, CJK ideographs), ASCII letters included.
bool IsLetterCodePoint(uint32_t codePoint);
// Characters in s: every byte that is not a continuation byte counts one.
size_t Utf8CharCount(std::string_view s);
// The bytes that the first maxChars characters of s take: a limit counted in
// characters ends before a character, never inside one.
size_t Utf8PrefixBytes(std::string_view s, size_t maxChars);
// The same for s from byte pos on.
size_t Utf8PrefixBytesFrom(const Text& s, size_t pos, size_t maxChars);
// s.Sub(pos) cut to at most maxChars characters.
Text SubChars(const Text& s, size_t pos, size_t maxChars);
