// Names without case, as Windows compares file names: every letter the
// system's table upper-cases, not only ASCII; one character for one, so
// nothing expands or joins; bytes that are no UTF-8 compare as themselves.
#include "support/name_case.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// One row: two names, whether the case-blind functions must treat them as one, and a label for the
// trace.
struct Pair {
    const char* name;
    const char* a;
    const char* b;
    bool same;
};

// The rows cover folding beyond ASCII and letters that must stay apart because folding maps one
// character to one. The last rows show that bytes which are not UTF-8 match only themselves, while
// ASCII letters beside them still fold.
const Pair kPairs[] = {
    {"ASCII", "Setup.EXE", "setup.exe", true},
    {"Cyrillic", "\xD0\x94\xD0\x90\xD0\x9D\xD0\x9D\xD0\xAB\xD0\x95", "\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5",
     true},  // ДАННЫЕ, данные
    {"Cyrillic yo", "\xD0\x81lka.txt", "\xD1\x91LKA.TXT", true},                 // Ёlka, ёLKA
    {"Greek", "\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x99\xCE\x91", "\xCF\x83\xCE\xBF\xCF\x86\xCE\xB9\xCE\xB1", true},  // ΣΟΦΙΑ, σοφια
    {"Latin with accents", "\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9", true},       // ÉTÉ, été
    {"y with diaeresis folds outside Latin-1", "\xC3\xBF", "\xC5\xB8", true},     // ÿ, Ÿ
    {"fullwidth letters", "\xEF\xBC\xA1", "\xEF\xBD\x81", true},                  // Ａ, ａ
    {"roman numerals", "\xE2\x85\xA0", "\xE2\x85\xB0", true},                     // Ⅰ, ⅰ
    {"sharp s does not expand", "Stra\xC3\x9F" "e", "STRASSE", false},
    {"dotless i is not I", "\xC4\xB1", "I", false},
    {"dotted capital I is not i", "\xC4\xB0", "i", false},
    {"long s is not S", "\xC5\xBF", "S", false},
    {"final sigma keeps its own letter", "\xCF\x82", "\xCE\xA3", false},          // ς, Σ
    {"beyond the BMP nothing folds", "\xF0\x90\x90\xA8", "\xF0\x90\x90\x80", false},  // Deseret small, capital
    {"legacy bytes as themselves", "\xE4", "\xC4", false},
    {"legacy byte against its UTF-8 letter", "\xC4", "\xC3\x84", false},
    {"the same legacy bytes", "M\xFC" "ller", "m\xFC" "LLER", true},
    {"a prefix", "data", "database", false},
};

TEST(NameCase, PairsAsWindowsHoldsThem) {
    for (const Pair& p : kPairs) {
        SCOPED_TRACE(p.name);
        // All four functions must agree on each pair: CompareTextNoCase, SameNameNoCase, equality
        // of UpperText, and for equal pairs NameCaseHash with 7 as its second argument.
        int32_t ab = CompareTextNoCase(p.a, p.b), ba = CompareTextNoCase(p.b, p.a);
        EXPECT_EQ(ab == 0, p.same);
        // (x > 0) - (x < 0) maps any result to -1, 0 or 1. Only the sign must flip when the
        // arguments swap, not the magnitude.
        EXPECT_EQ((ab > 0) - (ab < 0), -((ba > 0) - (ba < 0))) << "an order: b before a exactly when a after b";
        EXPECT_EQ(SameNameNoCase(p.a, p.b), p.same);
        EXPECT_EQ(UpperText(p.a) == UpperText(p.b), p.same);
        if (p.same) EXPECT_EQ(NameCaseHash(p.a, 7), NameCaseHash(p.b, 7));
    }
}

// Only letters with an upper form change. The bytes that are not UTF-8 and the sharp s stay as
// they are, and empty text stays empty.
TEST(NameCase, UpperTextWritesTheUpperLetters) {
    EXPECT_EQ(UpperText("aBc \xD0\xB4\xD0\xB0 \xE4\xFF" "1~"), "ABC \xD0\x94\xD0\x90 \xE4\xFF" "1~");
    EXPECT_EQ(UpperText("\xC3\x9F"), "\xC3\x9F");
    EXPECT_EQ(UpperText(Text()), Text());
}

// One '?' matches one character, not one byte, so a two-byte letter needs one '?'. "*." matches
// only names with no dot, and "NoExt.*" also matches a name with no extension.
TEST(NameCase, PatternsMatchAsTheFolderSearchDoes) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.TXT", "\xD0\xBE\xD1\x82\xD1\x87\xD1\x91\xD1\x82.txt", true},                 // отчёт.txt
        {"\xD0\x9E\xD0\xA2\xD0\xA7\xD0\x81\xD0\xA2.*", "\xD0\xBE\xD1\x82\xD1\x87\xD1\x91\xD1\x82.txt", true},  // ОТЧЁТ.*
        {"?\xD1\x82\xD1\x87\xD1\x91\xD1\x82.txt", "\xD0\xBE\xD1\x82\xD1\x87\xD1\x91\xD1\x82.txt", true},      // one ? for one letter
        {"??\xD1\x82\xD1\x87\xD1\x91\xD1\x82.txt", "\xD0\xBE\xD1\x82\xD1\x87\xD1\x91\xD1\x82.txt", false},
        {"a*c", "a.b.c", true},
        {"*.b", "a.b.c", false},
        {"NoExt.*", "noext", true},
        {"*.", "noext", true},
        {"*.", "a.b", false},
        {"stra\xC3\x9F" "e.txt", "STRASSE.TXT", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.name);
        // Lengths are byte counts from strlen, not character counts.
        EXPECT_EQ(MatchesNamePattern(c.pattern, strlen(c.pattern), c.name, strlen(c.name)), c.match);
    }
}

}  // namespace
