/*
 * Tests the UTF-8 helpers for script text. They decide whether a script's bytes are UTF-8 or a
 * legacy code page, count and cut text by characters rather than bytes, and tell letters of any
 * alphabet from other characters. DecideScriptEncoding returns both the encoding and how many
 * byte-order-mark bytes to skip.
 */
#include "support/utf8.h"

#include <gtest/gtest.h>

#include <string>

TEST(Utf8, ScriptEncodingDecision) {
    struct Case {
        const char* name;
        std::string bytes;
        TextEncoding want;
        size_t bomSize;
    } cases[] = {
        {"byte-order mark", "\xEF\xBB\xBF[AppName]\r\n~n=App\r\n", TextEncoding::Utf8, 3},
        {"byte-order mark before pure ASCII", "\xEF\xBB\xBF~n=A", TextEncoding::Utf8, 3},
        {"byte-order mark before invalid bytes", "\xEF\xBB\xBF~n=\xFC", TextEncoding::Utf8, 3},
        {"valid UTF-8 with Cyrillic", "~a=C:\\\xD0\xA1\xD1\x82\xD1\x83\xD0\xB4\xD0\xB8\xD1\x8F\r\n", TextEncoding::Utf8,
         0},
        {"valid UTF-8 with CJK", "~n=\xE9\x9F\xB3\xE9\x9F\xBF\r\n", TextEncoding::Utf8, 0},
        {"valid four-byte UTF-8", "~n=\xF0\x9F\x8E\xB5", TextEncoding::Utf8, 0},
        {"Western umlauts: invalid UTF-8", "~n=M\xFCller Stra\xDF" "e\r\n", TextEncoding::Legacy, 0},
        {"pure ASCII", "[AppName]\r\n~n=App\r\n", TextEncoding::Legacy, 0},
        {"empty", "", TextEncoding::Legacy, 0},
        {"a sequence cut at the end", "~n=\xD0\xA1\xD1", TextEncoding::Legacy, 0},
        {"a sequence cut before Ctrl-Z", "~n=\xD0\xA1\xD1\x1A\x82", TextEncoding::Legacy, 0},
        {"overlong slash", "~n=\xC0\xAF", TextEncoding::Legacy, 0},
        {"surrogate half", "~n=\xED\xA0\x80", TextEncoding::Legacy, 0},
        {"above U+10FFFF", "~n=\xF4\x90\x80\x80", TextEncoding::Legacy, 0},
        {"lone continuation byte", "~n=\x80", TextEncoding::Legacy, 0},
        {"UTF-8 and legacy mixed", "~n=\xD0\xA1\r\n~b=\xFC\r\n", TextEncoding::Legacy, 0},
        {"signature bytes after Ctrl-Z", "~n=\xD0\xA1\r\n\x1A\x30\x82\xFF\xFE", TextEncoding::Utf8, 0},
        {"ASCII before Ctrl-Z, high bytes after", "~n=A\r\n\x1A\xD0\xA1", TextEncoding::Legacy, 0},
    };
    // A byte-order mark means UTF-8 whatever follows, with 3 bytes to skip. Without a mark, the
    // text is UTF-8 only if it holds valid multi-byte text, so pure ASCII and empty input stay
    // Legacy. Any cut, overlong, surrogate, out-of-range or stray continuation sequence makes the
    // whole text Legacy. A Ctrl-Z byte ends the part that is examined, so bytes after it change
    // nothing.
    for (const Case& c : cases) {
        EncodingChoice choice = DecideScriptEncoding(c.bytes);
        EXPECT_EQ(c.want, choice.encoding) << c.name;
        EXPECT_EQ(c.bomSize, choice.bomSize) << c.name;
    }
}

TEST(Utf8, LimitsCountCharactersAndNeverCutOne) {
    const std::string cyrillic = "\xD0\xA1\xD1\x82\xD1\x83";  // three characters, six bytes
    struct Case {
        const char* name;
        std::string text;
        size_t maxChars;
        size_t wantBytes;
    } cases[] = {
        {"ASCII", "abcdef", 4, 4},
        {"two of three two-byte characters", cyrillic, 2, 4},
        {"the limit above the length", cyrillic, 10, 6},
        {"none", cyrillic, 0, 0},
        {"a three-byte character at the limit", "ab\xE9\x9F\xB3z", 3, 5},
        {"a four-byte character past the limit", "a\xF0\x9F\x8E\xB5", 1, 1},
    };
    for (const Case& c : cases) {
        // Utf8PrefixBytes gives the byte length of the first maxChars characters: two of three
        // two-byte characters take 4 bytes, and "ab" plus a three-byte character at limit 3 take
        // 5.
        EXPECT_EQ(c.wantBytes, Utf8PrefixBytes(c.text, c.maxChars)) << c.name;
        // The prefix must itself be valid UTF-8, which proves the cut never splits a sequence.
        EXPECT_TRUE(IsValidUtf8(c.text.substr(0, Utf8PrefixBytes(c.text, c.maxChars)))) << c.name;
    }
    Text name = Text("C:\\") + Text(std::string(300, 'x')) ;
    // On ASCII, characters and bytes agree, so 255 characters taken from position 3 are 255 bytes.
    EXPECT_EQ(255u, SubChars(name, 3, 255).size());
    std::string longCyrillic;
    for (int i = 0; i < 200; ++i) longCyrillic += "\xD0\xAF";
    // With 200 two-byte characters, 150 characters are the first 300 bytes.
    EXPECT_EQ(longCyrillic.substr(0, 2 * 150), SubChars(Text(longCyrillic), 0, 150).view());
    EXPECT_EQ(200u, Utf8CharCount(longCyrillic));
}

TEST(Utf8, LettersOfAnyAlphabet) {
    struct Case {
        const char* text;
        bool letter;
    } cases[] = {
        {"R", true},           {"\xD0\xA0", true},      // Р
        {"\xC3\x9C", true},    {"\xCE\xA9", true},      // Ü, Ω
        {"\xE9\x9F\xB3", true}, {"\xE3\x81\x82", true},  // 音, あ
        {"\xEA\xB0\x80", true}, {"\xD7\x90", true},      // 가, א
        {"_", false},          {"\xC2\xAB", false},     // «
        {"\xC3\x97", false},   {"\xE2\x82\xAC", false},  // ×, €
        {"\xE3\x80\x82", false},                         // 。
        {"\xFF", false},
    };
    for (const Case& c : cases) {
        size_t length = 0;
        // DecodeFirst returns the first code point and sets its byte length; a lone high byte
        // decodes to no letter.
        EXPECT_EQ(c.letter, IsLetterCodePoint(DecodeFirst(c.text, &length))) << c.text;
    }
}
