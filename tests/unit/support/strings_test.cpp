/*
 * Tests the string helpers. They cover integer to text and back, a digit writer that fills a
 * buffer from its end, a bounded copy, ASCII-only case folding, blank trimming and
 * case-insensitive comparison. Each table runs case by case and puts the input into the failure
 * message.
 */
#include "support/strings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

TEST(Strings, IntToText) {
    struct Case { int32_t value; const char* want; } cases[] = {
        {0, "0"}, {-5, "-5"}, {42, "42"}, {1000000, "1000000"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"},
    };
    // INT_MIN is the one int32_t value whose magnitude has no positive int32_t counterpart, so it
    // is listed with INT_MAX.
    for (const Case& c : cases) EXPECT_EQ(c.want, IntToText(c.value)) << c.value;
}

TEST(Strings, DecimalDigitsBeforeAgreesWithPrintfAcrossTheHalves) {
    // Values where the 32-bit steps carry a remainder from the high half into
    // the low one, and the largest value, which needs all 20 digits.
    const uint64_t values[] = {0, 9, 10, 4294967295u, 4294967296u, 42949672950u, 1000000000000000000u,
                               12345678901234567890u, UINT64_MAX};
    for (uint64_t v : values) {
        // Twenty bytes is exactly the digit count of UINT64_MAX. DecimalDigitsBefore writes
        // backward from end without a terminator and returns the first digit.
        char digits[20];
        char* end = digits + sizeof digits;
        char* start = DecimalDigitsBefore(end, v);
        char want[24];
        // printf's own formatting is the reference for every value.
        std::snprintf(want, sizeof want, "%llu", static_cast<unsigned long long>(v));
        EXPECT_EQ(std::string(want), std::string(start, end)) << want;
    }
}

TEST(Strings, CopyCStrLimitedStopsAtNulOrLimit) {
    char dest[8];
    std::memset(dest, 'x', sizeof(dest));
    // With limit 3 the copy stops after "abc" and still terminates; with limit 7 the source's own
    // NUL stops it first.
    EXPECT_STREQ("abc", CopyCStrLimited(dest, "abcdef", 3));
    EXPECT_STREQ("ab", CopyCStrLimited(dest, "ab", 7));
    // Limit 0 still yields a terminated empty string.
    EXPECT_STREQ("", CopyCStrLimited(dest, "abc", 0));
}

// The script's key and section letters: ASCII only (names: name_case_test).
TEST(Strings, LetterFoldingIsAsciiOnly) {
    EXPECT_EQ('a', LowerChar('A'));
    EXPECT_EQ('z', LowerChar('Z'));
    EXPECT_EQ('[', LowerChar('['));
    // Bytes above 127 pass through both LowerChar and UpperChar unchanged.
    EXPECT_EQ('\xC4', LowerChar('\xC4'));
    EXPECT_EQ('F', UpperChar('f'));
    EXPECT_EQ('`', UpperChar('`'));
    EXPECT_EQ('\xE4', UpperChar('\xE4'));
}

TEST(Strings, TrimBlanks) {
    struct Case { const char* name; Text in; const char* want; } cases[] = {
        {"controls and spaces", "\t abc\r\n", "abc"},
        {"only spaces", "     ", ""},
        {"empty", "", ""},
        {"inner blanks stay", " a b ", "a b"},
        {"NUL counts as blank", Text("\0abc\0", 5), "abc"},
        {"byte 160 is not blank", "\xA0" "abc\xA0", "\xA0" "abc\xA0"},
    };
    // NUL counts as a blank, so a Text built with an explicit length of 5 trims to "abc", while
    // byte 160 at either end is kept.
    for (const Case& c : cases) EXPECT_EQ(c.want, TrimBlanks(c.in)) << c.name;
}

TEST(Strings, CompareTextNoCase) {
    struct Case { const char* a; const char* b; int sign; } cases[] = {
        {"setup.EXE", "Setup.exe", 0}, {"abc", "abcd", -1}, {"abcd", "abc", 1}, {"", "", 0},
        {"a", "B", -1}, {"\xE4", "\xC4", 1}, {"[", "a", 1},  // "a" folds to "A", which sorts below "["
    };
    for (const Case& c : cases) {
        int32_t r = CompareTextNoCase(c.a, c.b);
        // Only the sign of the result is checked, reduced to -1, 0 or 1.
        EXPECT_EQ(c.sign, (r > 0) - (r < 0)) << c.a << " vs " << c.b << " gave " << r;
    }
}

TEST(Strings, TextToIntDef) {
    struct Case { const char* text; int32_t want; } cases[] = {
        {" 42", 42}, {"42 ", -99}, {"-7", -7}, {"+7", 7}, {"$FF", 255}, {"$ff", 255},
        {"$FFFFFFFF", -1}, {"$100000000", -99}, {"$", -99}, {"-$10", -99}, {"", -99}, {"x", -99},
        {"-", -99}, {"2147483647", INT_MAX}, {"2147483648", -99}, {"-2147483648", INT_MIN},
        {"-2147483649", -99}, {"99999999999", -99}, {"\t1", -99}, {"1x", -99},
    };
    // Any text that is not a whole int32_t gives the default -99. Leading spaces are allowed, but
    // trailing spaces, a leading tab and trailing letters are not. "$" starts hex, so "$FFFFFFFF"
    // wraps to -1, while nine hex digits, a bare "$" or "-$10" fail. Decimal text one past either
    // int32_t limit fails.
    for (const Case& c : cases) EXPECT_EQ(c.want, TextToIntDef(c.text, -99)) << '"' << c.text << '"';
}
