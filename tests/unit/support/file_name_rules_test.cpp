// The names a package may hold: every device name in any case and with any
// extension, the names that only look like one, the characters and endings
// Windows refuses, the length of a piece, and the pairs Windows holds as one.
#include "support/file_name_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(FileNameRules, EveryDeviceNameInAnyCaseWithAnyExtension) {
    // The fixed names, then COM and LPT each followed by every digit 1 to 9 and by each of three
    // two-byte suffixes.
    std::vector<std::string> devices = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* port : {"COM", "LPT"}) {
        for (char d = '1'; d <= '9'; ++d) devices.push_back(std::string(port) + d);
        for (const char* super : {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"}) devices.push_back(std::string(port) + super);
    }
    for (const std::string& device : devices) {
        std::string lower;
        // Only A to Z are lowered, by adding 32. Other bytes such as '$' and the suffix bytes pass
        // through unchanged, so "CONIN$" becomes "conin$".
        for (char c : device) lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        std::string mixed = lower;
        // mixed keeps only the first letter upper, so "COM1" gives "Com1".
        mixed[0] = device[0];
        // Each spelling is tried with one extension, with two, with a blank before the extension
        // and with a trailing dot. Every one must still count as the device, alone and as the
        // middle piece of a path.
        for (const std::string& name : {device, lower, mixed, device + ".txt", lower + ".tar.gz", device + " .log",
                                        lower + "."}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(ProblemOfName(name), NameProblem::DeviceName);
            EXPECT_EQ(ProblemOfPackagePath("Sub\\" + name + "\\x.txt"), NameProblem::DeviceName);
        }
    }
}

// Rows give each piece the one problem it must report. Names that differ from a device name once
// the extension is cut (COM0, COM10, CONSOLE, NULL) report None.
TEST(FileNameRules, NamesAndTheirProblems) {
    struct Case {
        const char* name;
        NameProblem problem;
    } cases[] = {
        {"readme.txt", NameProblem::None},
        {"COM0", NameProblem::None},  // only 1-9 are ports
        {"LPT0.txt", NameProblem::None},
        {"COM10", NameProblem::None},
        {"COM\xE2\x81\xB4", NameProblem::None},  // COM⁴: no port
        {"CONSOLE", NameProblem::None},
        {"NULL.txt", NameProblem::None},
        {"xcon", NameProblem::None},
        {"con_x.txt", NameProblem::None},
        {".hidden", NameProblem::None},
        {" leading blank", NameProblem::None},
        {"\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5", NameProblem::None},  // данные
        {"b.txt.", NameProblem::EndsInDotOrBlank},
        {"c.txt ", NameProblem::EndsInDotOrBlank},
        {".", NameProblem::EndsInDotOrBlank},
        {"..", NameProblem::EndsInDotOrBlank},
        {"a<b", NameProblem::ForbiddenCharacter},
        {"a>b", NameProblem::ForbiddenCharacter},
        {"C:x", NameProblem::ForbiddenCharacter},
        {"say \"hi\"", NameProblem::ForbiddenCharacter},
        {"a/b", NameProblem::ForbiddenCharacter},
        {"a|b", NameProblem::ForbiddenCharacter},
        {"what?", NameProblem::ForbiddenCharacter},
        {"*.txt", NameProblem::ForbiddenCharacter},
        {"tab\there", NameProblem::ForbiddenCharacter},
        {"\x1F", NameProblem::ForbiddenCharacter},
        {"", NameProblem::EmptyPiece},
        {"M\xFCller.txt", NameProblem::NotUtf8},
    };
    for (const Case& c : cases) EXPECT_EQ(ProblemOfName(c.name), c.problem) << c.name;
    // The explicit length 3 keeps the NUL inside the string. Built from the literal alone, the
    // string would stop at the NUL and hold only "a".
    EXPECT_EQ(ProblemOfName(std::string("a\0b", 3)), NameProblem::ForbiddenCharacter);
}

// Characters outside the BMP take a surrogate pair each, so 128 of them reach 256 units. The limit
// applies to each piece, so a path of two 255-unit pieces still passes.
TEST(FileNameRules, APieceHoldsAtMost255Utf16Units) {
    EXPECT_EQ(ProblemOfName(std::string(255, 'x')), NameProblem::None);
    EXPECT_EQ(ProblemOfName(std::string(256, 'x')), NameProblem::TooLong);
    std::string cyrillic;
    for (int i = 0; i < 255; ++i) cyrillic += "\xD0\xB4";  // 510 bytes, 255 units
    EXPECT_EQ(ProblemOfName(cyrillic), NameProblem::None);
    std::string beyondBmp;
    for (int i = 0; i < 128; ++i) beyondBmp += "\xF0\x9F\x8E\xB5";  // 128 characters, 256 units
    EXPECT_EQ(ProblemOfName(beyondBmp), NameProblem::TooLong);
    EXPECT_EQ(ProblemOfPackagePath(std::string(255, 'x') + "\\" + std::string(255, 'y')), NameProblem::None);
}

// Pieces are split at backslashes, so a leading, trailing or doubled backslash yields an empty
// piece. ".." is judged as a piece ending in a dot, not as a parent reference.
TEST(FileNameRules, PathsPieceByPiece) {
    EXPECT_EQ(ProblemOfPackagePath("Data\\Deep\\b.txt"), NameProblem::None);
    EXPECT_EQ(ProblemOfPackagePath("\\b.txt"), NameProblem::EmptyPiece);
    EXPECT_EQ(ProblemOfPackagePath("Data\\"), NameProblem::EmptyPiece);
    EXPECT_EQ(ProblemOfPackagePath("Data\\\\b.txt"), NameProblem::EmptyPiece);
    EXPECT_EQ(ProblemOfPackagePath("Data\\..\\b.txt"), NameProblem::EndsInDotOrBlank);
    EXPECT_EQ(ProblemOfPackagePath("aux\\b.txt"), NameProblem::DeviceName);
    EXPECT_EQ(ProblemOfPackagePath("Data\\b.txt."), NameProblem::EndsInDotOrBlank);
}

// NameOf and Collect are the callbacks FindCaseCollisions takes. NameOf reads the i-th name from
// the vector behind the opaque pointer, and at() throws on an index out of range. Collect appends
// each reported pair to the vector given as context.
std::string_view NameOf(const void* names, uint32_t i) {
    return static_cast<const std::vector<std::string>*>(names)->at(i);
}

void Collect(uint32_t earlier, uint32_t later, void* pairs) {
    static_cast<std::vector<std::pair<uint32_t, uint32_t>>*>(pairs)->push_back({earlier, later});
}

// Pairs are (earlier, later) indices, and a name matching several earlier ones pairs only with the
// first. In "three of one name", both later entries pair with 0 and no pair (1, 2) is reported.
// Whole paths are compared, so "Sub\\x" matches "Sub\\X" but not "Other\\x".
TEST(FileNameRules, NamesWindowsHoldsAsOne) {
    struct Case {
        const char* name;
        std::vector<std::string> names;
        std::vector<std::pair<uint32_t, uint32_t>> pairs;
    } cases[] = {
        {"ASCII", {"A.txt", "b.txt", "a.txt"}, {{0, 2}}},
        {"Cyrillic", {"\xD0\x94\xD0\x90\xD0\x9D\xD0\x9D\xD0\xAB\xD0\x95", "\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5"},
         {{0, 1}}},  // ДАННЫЕ, данные
        {"Greek", {"\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x99\xCE\x91.txt", "\xCF\x83\xCE\xBF\xCF\x86\xCE\xB9\xCE\xB1.TXT"}, {{0, 1}}},
        {"in a folder", {"Sub", "Sub\\X", "Sub\\x", "Other\\x"}, {{1, 2}}},
        {"three of one name", {"a", "A", "a"}, {{0, 1}, {0, 2}}},
        {"sharp s is not SS", {"Stra\xC3\x9F" "e", "STRASSE"}, {}},
        {"dotless i is not I", {"\xC4\xB1", "I", "i"}, {{1, 2}}},
        {"none", {"a", "b", "c\\a"}, {}},
        {"empty list", {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<uint32_t, uint32_t>> pairs;
        // The call must return true in every row, including the empty list with a count of 0.
        EXPECT_TRUE(FindCaseCollisions(&c.names, static_cast<uint32_t>(c.names.size()), NameOf, Collect, &pairs));
        EXPECT_EQ(pairs, c.pairs) << c.name;
    }
}

// 20001 names where only index 20000 matches index 12345: a large list must yield exactly that one
// pair.
TEST(FileNameRules, ManyNamesWithOneCollision) {
    std::vector<std::string> names;
    for (int i = 0; i < 20000; ++i) names.push_back("Folder\\file" + std::to_string(i) + ".dat");
    names.push_back("FOLDER\\FILE12345.DAT");
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    EXPECT_TRUE(FindCaseCollisions(&names, static_cast<uint32_t>(names.size()), NameOf, Collect, &pairs));
    EXPECT_EQ(pairs, (std::vector<std::pair<uint32_t, uint32_t>>{{12345, 20000}}));
}

}  // namespace
