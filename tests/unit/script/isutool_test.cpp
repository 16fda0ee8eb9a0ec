/*
 * Unit tests for the isutool command-line tool and its script checker: CheckScript's findings on
 * script bytes, then IsutoolMain's check, pack and plan commands run in-process through RunTool
 * with captured output and error streams. Packed files are read back through
 * ExtractAppendedScript, ParsePayloadToc and the installer's line reader, so the tests compare the
 * tool's output with what the installer would see. Each test that touches files opens a ScratchDir
 * first and then names its inputs by relative path, and FilesIn(".") checks assume that folder
 * starts empty. Pe32, WithOptionalSize, WithDirectories, WithSection and ImageFor build in memory
 * the PE bytes that pack and check inspect. kUninstaller gives most scripts a [Files] line so that
 * a case is not also flagged for the script-wide findings. Expected strings are exact parts of the
 * tool's messages, so rewording a message means changing the matching test here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "script/line_reader.h"
#include "script/locate.h"
#include "script/script_grammar.h"
#include "script/setup_script.h"
#include "tests/unit/script/reference_marker_search.h"
#include "scratch_folder.h"
#include "tools/isutool/check.h"
#include "tools/isutool/cli.h"
#include "install/payload_toc.h"
#include "tests/unit/install/payload_table_edit.h"

namespace {

// One finding that a case expects: the line it is reported on, its severity, and a substring of
// its message, so the wording may grow around that substring without breaking the case.
struct Expected {
    int line;
    Severity severity;
    const char* says;  // part of the message
};

// A named table row for CheckScript: the script's bytes and its expected findings in line order;
// the name becomes the SCOPED_TRACE label that tells which row failed.
struct CheckCase {
    const char* name;
    std::string script;
    std::vector<Expected> findings;
};

// Renders findings as check prints them, to attach to failure messages; an empty list reads "no
// findings" instead of an empty string.
std::string Describe(const std::vector<Finding>& findings) {
    std::ostringstream out;
    // "script" stands in the file-name position of each printed line.
    PrintFindings(out, "script", findings);
    return findings.empty() ? "no findings\n" : out.str();
}

// The findings in the order check prints them, each matched to its expectation.
void ExpectFindings(const std::string& script, const std::vector<Expected>& expected) {
    std::vector<Finding> findings = CheckScript(script);
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    // ASSERT returns from this helper on a count mismatch, so the index loop below never reads
    // past either vector.
    ASSERT_EQ(findings.size(), expected.size()) << Describe(findings);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(findings[i].line, expected[i].line) << Describe(findings);
        EXPECT_EQ(findings[i].severity, expected[i].severity) << Describe(findings);
        // A substring test only: the expected text must appear somewhere in the message.
        EXPECT_NE(findings[i].message.find(expected[i].says), std::string::npos) << Describe(findings);
    }
}

// Two lines that spare a case the findings about the script as a whole.
const std::string kUninstaller = "[Files]\r\nVazararo.exe=~o\r\n";

TEST(CheckScript, FlagsWhatTheInterpreterSkipsOrMisreads) {
    // Short aliases that keep the table rows below on one line each.
    const Severity E = Severity::Error, W = Severity::Warning;
    std::string many = kUninstaller;
    for (int i = 0; i < 51; ++i) many += "f" + std::to_string(i) + "=~a\r\n";
    // Built with an explicit length of 1: constructing from the literal "\0" alone would stop at
    // the NUL and give an empty string.
    const std::string nul("\0", 1);
    const CheckCase cases[] = {
        {"clean",
         "[AppName]\r\n~n=App ; name\r\n;=====\r\n\r\n" + kUninstaller + "[Options]\r\n~z=1\r\n[0]\r\nHi; there\r\n",
         {}},
        {"first character", "[Files]\r\n.hidden=~a\r\nVazararo.exe=~o\r\n", {{2, E, "first character '.'"}}},
        {"no equals", kUninstaller + "[AppName]\r\n~n App\r\n", {{4, E, "no \"=\""}}},
        {"equals first", kUninstaller + "=~a\r\n", {{3, E, "begins with \"=\""}}},
        {"equals last", kUninstaller + "[AppName]\r\n~n=\r\n", {{4, E, "nothing follows"}}},
        {"unknown section", kUninstaller + "[Extras]\r\n~n=x\r\n", {{3, E, "section letter 'E'"}}},
        {"unknown key", kUninstaller + "[SpecialIcons]\r\n~q=1\r\n", {{4, E, "\"~q\" is not known in [SpecialIcons]"}}},
        {"version section", kUninstaller + "[Version]\r\n~v=1.0\r\n~p=Morvel\r\n~h=https://example.invalid/\r\n", {}},
        {"unknown version key", kUninstaller + "[Version]\r\n~n=App\r\n", {{4, E, "\"~n\" is not known in [Version]"}}},
        {"value cut at semicolon", kUninstaller + "[AppName]\r\n~n=Rock;Roll\r\n", {{4, W, "\"Rock\" is read"}}},
        {"option 01", kUninstaller + "[Options]\r\n~u=01\r\n", {{4, E, "\"01\" is not exactly \"1\""}}},
        {"dropping unshipped files", kUninstaller + "[Options]\r\n~d=1\r\n~d=0\r\n", {}},
        {"dropping unshipped files, yes", kUninstaller + "[Options]\r\n~d=yes\r\n", {{4, E, "\"yes\" is not exactly \"1\""}}},
        {"52nd entry", many, {{53, E, "more than 51 entries in [Files]"}}},
        {"sections after the text",
         kUninstaller + "[0]\r\nHello\r\n[Files]\r\n*.*=~a\r\n",
         {{5, E, "put \"[0]\" last"}}},
        {"LF-only", "[AppName]\n~n=App\n", {{1, E, "line feed without carriage return"}, {1, E, "reads nothing"}}},
        {"lone LF kept in the welcome text", kUninstaller + "[0]\r\nHello\nWorld\r\n", {{4, W, "kept in the text"}}},
        {"u before b", kUninstaller + "[AppName]\r\n~u=App\r\n~b=Base\r\n", {{5, E, "~b comes after ~u (line 4)"}}},
        {"1 after u", kUninstaller + "[AppName]\r\n~b=B\r\n~u=App\r\n~1=C:\r\n", {{6, W, "replaces the ~p"}}},
        {"unknown reference", kUninstaller + "[Paths]\r\n~a=~q\\x\r\n", {{4, E, "~q names no variable"}}},
        {"uninstaller folder follows the destination",
         kUninstaller + "[Paths]\r\n~a=~w\\~b\r\n~o=~a\r\n",
         {{5, W, "~o refers to ~a"}}},
        {"~E reads ~a too", kUninstaller + "[Paths]\r\n~O=~E\\Uninstall\r\n", {{4, W, "~c is the usual choice"}}},
        {"~o in the common folder", kUninstaller + "[Paths]\r\n~a=~w\\~b\r\n~o=~c\r\n", {}},
        {"before the first header", "~n=App\r\n" + kUninstaller, {{1, E, "before the first section"}}},
        {"text after Ctrl-Z", kUninstaller + "\x1a[Files]\r\n", {{2, W, "the 9 bytes after it"}}},
        {"Ctrl-Z at the very end", kUninstaller + "\x1a", {}},
        {"long key", kUninstaller + "[AppName]\r\n~name=App\r\n", {{4, W, "read as ~n"}}},
        {"two characters", kUninstaller + "ab\r\n", {{3, E, "fewer than three characters"}}},
        {"NUL as the header's second byte",
         kUninstaller + "[" + nul + "Files]\r\n*.*=~a\r\n",
         {{3, E, "fewer than three characters"}, {3, E, "NUL byte"}}},
        {"NUL in a value",
         kUninstaller + "[AppName]\r\n~n=App" + nul + "Name\r\n",
         {{4, E, "NUL byte in the line: the installer ignores the rest of the line"}}},
        {"NUL cuts the equals off",
         kUninstaller + "[AppName]\r\n~name" + nul + "=App\r\n",
         {{4, E, "no \"=\""}, {4, E, "NUL byte"}}},
        {"NUL in the welcome text", kUninstaller + "[0]\r\nHi" + nul + "there\r\n", {{4, E, "NUL byte"}}},
        {"empty file", "", {{1, E, "reads nothing"}}},
        {"comments and headers only", ";=====\r\n[AppName]\r\n\r\n[Files]\r\n", {{1, E, "reads nothing"}}},
        {"nothing before Ctrl-Z", "\x1a[Files]\r\n*.*=~a\r\n", {{1, W, "bytes after it"}, {1, E, "reads nothing"}}},
        {"no files", "[AppName]\r\n~n=App\r\n[Options]\r\n~u=1\r\n", {{1, W, "no [Files] entry"}}},
        {"registers without the uninstaller",
         "[Files]\r\n*.*=~a\r\n",
         {{1, W, "registers an uninstall entry (no ~u=1 in [Options]) but does not install the uninstaller"}}},
        {"uninstaller to another folder", "[Files]\r\nVazararo.exe=~a\r\n", {{1, W, "\"Vazararo.exe=~o\""}}},
        {"exclusion with its sides swapped",
         kUninstaller + "~e=Vazararo.exe\r\n#~e=Vazararo.exe\r\n~*.tmp=~a\r\n",
         {{3, E, "did you mean \"Vazararo.exe=~e\"?"}, {4, E, "the key \"~e\" names a package file"}}},
        {"uninstaller in any case, kept if present", "[Files]\r\n#VAZARARO.EXE=~O\r\n", {}},
        {"~u=1 registers nothing", "[Files]\r\n*.*=~a\r\n[Options]\r\n~u=1\r\n", {}},
        {"the last ~u wins", "[Files]\r\n*.*=~a\r\n[Options]\r\n~u=1\r\n~u=0\r\n", {{1, W, "registers"}}},
    };
    // Every row runs even after a failure, since ExpectFindings' ASSERT returns only from that
    // call, and SCOPED_TRACE adds the row's name to each failure inside it.
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectFindings(c.script, c.findings);
    }
}

// A minimal PE32 header with the fields that pack looks at. The certificate
// slot is written whatever the directory count says.
std::string Pe32(uint16_t machine = 0x014c, uint16_t magic = 0x010b, uint16_t characteristics = 0x0102,
                 uint32_t certOffset = 0, uint32_t certSize = 0, uint32_t directories = 16) {
    // 0x40 bytes of DOS header, 4 of PE signature, 20 of COFF header, 224 of PE32 optional header
    // with 16 data directories, then 64 zero bytes: room for the single 40-byte section header
    // that WithSection writes.
    std::string image(0x40 + 4 + 20 + 224 + 64, '\0');
    // Writes value little-endian, its low `length` bytes starting at `at`.
    auto put = [&image](size_t at, uint32_t value, int length) {
        for (int i = 0; i < length; ++i) image[at + i] = static_cast<char>(value >> (8 * i));
    };
    image[0] = 'M';
    image[1] = 'Z';
    // e_lfanew at 0x3c points at the PE signature placed at 0x40.
    put(0x3c, 0x40, 4);
    image.replace(0x40, 4, std::string("PE\0\0", 4));
    // The COFF header follows the 4-byte signature at 0x44; the optional header follows its 20
    // bytes, at 0x58.
    const size_t coff = 0x44, optional = coff + 20;
    put(coff, machine, 2);
    // SizeOfOptionalHeader at COFF + 16 is 224: the 96 fixed bytes of a PE32 optional header plus
    // 16 directories of 8 bytes each.
    put(coff + 16, 224, 2);
    // Characteristics sit at COFF + 18; the default 0x0102 has no DLL flag, while the "DLL" row
    // passes 0x2102.
    put(coff + 18, characteristics, 2);
    put(optional, magic, 2);
    // NumberOfRvaAndSizes sits at offset 92 of a PE32 optional header.
    put(optional + 92, directories, 4);
    // Data directories start at optional + 96, 8 bytes each; the certificate entry is the fifth
    // (index 4), at 96 + 4 × 8, holding its offset and then its size.
    put(optional + 96 + 4 * 8, certOffset, 4);
    put(optional + 96 + 4 * 8 + 4, certSize, 4);
    return image;
}

// The same little-endian writer as Pe32's lambda, for editing an image after it is built.
void Put(std::string& image, size_t at, uint32_t value, int length) {
    for (int i = 0; i < length; ++i) image[at + i] = static_cast<char>(value >> (8 * i));
}
// Changes only SizeOfOptionalHeader at 0x44 + 16 (0x54); the header bytes Pe32 laid out after it
// stay where they are.
std::string WithOptionalSize(std::string image, uint16_t size) {
    Put(image, 0x44 + 16, size, 2);
    return image;
}
// count data directories in an optional header of size bytes.
std::string WithDirectories(std::string image, uint32_t count, uint16_t size) {
    // For example count 16 with size 128 claims 96 + 16 × 8 = 224 bytes of header inside 128, the
    // row pack refuses for its "optional header's size".
    Put(image, 0x44 + 20 + 92, count, 4);
    return WithOptionalSize(image, size);
}
// One section whose bytes are at offset, size long, in a file that ends where it is.
std::string WithSection(std::string image, uint32_t offset, uint32_t size) {
    // The section table begins right after the optional header; 0x44 + 20 + 224 is that place only
    // while SizeOfOptionalHeader stays at Pe32's 224.
    const size_t table = 0x44 + 20 + 224;
    // NumberOfSections at COFF + 2 becomes 1.
    Put(image, 0x44 + 2, 1, 2);
    // SizeOfRawData at +16 and PointerToRawData at +20 of the section header; the test's offset
    // 0x200 and size 0x1000 put the section's end at 0x1200, far past the 376-byte image.
    Put(image, table + 16, size, 4);
    Put(image, table + 20, offset, 4);
    return image;
}

// Runs IsutoolMain with string streams in place of stdout and stderr, copies their text only to
// the pointers that are not null, and returns IsutoolMain's exit code unchanged.
int RunTool(std::vector<std::string> args, std::string* out = nullptr, std::string* err = nullptr) {
    std::ostringstream o, e;
    int code = IsutoolMain(args, o, e);
    if (out) *out = o.str();
    if (err) *err = e.str();
    return code;
}

// True when any finding's message contains `what`; the finding's line and severity are not looked
// at.
bool ReportsUnknown(const std::string& script, const char* what) {
    for (const Finding& f : CheckScript(script)) {
        if (f.message.find(what) != std::string::npos) return true;
    }
    return false;
}

// The interpreter acts on a key when its section's handler does; check must
// take exactly those keys, and a section the interpreter has no row for must
// be reported as unknown.
TEST(ScriptGrammar, CheckTakesExactlyTheSectionsAndKeysTheInterpreterActsOn) {
    // The 36 key characters every section row is probed with: lower-case letters and digits.
    const std::string letters = "abcdefghijklmnopqrstuvwxyz0123456789";
    // Walks the interpreter's own section table, so a section added there is covered here without
    // editing the test.
    for (const ScriptSection* row = ScriptSectionsBegin(); row != ScriptSectionsEnd(); ++row) {
        std::string header = std::string(row->name) + "\r\n";
        // "~n=1" only gives the section a line; this check looks for the "section letter" finding
        // alone, which must not appear for any known section.
        EXPECT_FALSE(ReportsUnknown(header + "~n=1\r\n" + kUninstaller, "section letter")) << row->name;
        for (char letter : letters) {
            SCOPED_TRACE(std::string(row->name) + " ~" + letter);
            // A key line as the interpreter would see "~<letter>=1", passed straight to the row's
            // handler in the start-up pass; its return value tells whether the interpreter acts on
            // the key.
            KeyValueLine line{Text("~") + letter, Text("1"), letter};
            bool acts = row->apply(ScriptPass::StartupPass, line);
            // check's verdict must match the handler's: no "is not known" finding exactly when the
            // handler acted on the key.
            EXPECT_EQ(!ReportsUnknown(header + "~" + letter + "=1\r\n" + kUninstaller, "is not known"), acts);
        }
    }
    for (char letter : letters) {
        // Maps a to A up to z to Z; digits stay as they are, since the section letter is read from
        // the header.
        char section = static_cast<char>(letter >= 'a' ? letter - 'a' + 'A' : letter);
        // "0" is the welcome-text section, and letters that have a table row were probed above;
        // each remaining letter must be reported as unknown.
        if (section == '0' || FindScriptSection(section)) continue;
        // The header "[<letter>x]" follows the "[Extras]" row, where only the first letter after
        // "[" decides the section.
        EXPECT_TRUE(ReportsUnknown(std::string("[") + section + "x]\r\n~a=1\r\n" + kUninstaller, "section letter"))
            << section;
    }
    // The handlers called above may have changed the global SetupScript; assigning a default
    // record stops that state from reaching later tests.
    SetupScript = SetupScriptRecord();
}

// check prints findings as file:line: severity: message on stdout and returns 1 only when an error
// is among them.
TEST(Isutool, CheckPrintsFileAndLineAndSetsTheExitCode) {
    ScratchDir dir;
    WriteFileText("in.isu", kUninstaller + "[Options]\r\n~z=yes\r\n");
    std::string out;
    EXPECT_EQ(RunTool({"check", "in.isu"}, &out), 1);
    EXPECT_EQ(out, "in.isu:4: error: option value \"yes\" is not exactly \"1\"; the option stays off\n");
    WriteFileText("in.isu", "[Files]\r\n*.*=~a\r\n");
    EXPECT_EQ(RunTool({"check", "in.isu"}, &out), 0) << "warnings alone pass";
    EXPECT_EQ(out.rfind("in.isu:1: warning: ", 0), 0u) << out;
    WriteFileText("in.isu", kUninstaller);
    EXPECT_EQ(RunTool({"check", "in.isu"}, &out), 0);
    // A clean ASCII script prints nothing at all, not even an encoding note.
    EXPECT_EQ(out, "");
}

// check names the encoding it chose only when the choice matters, and warns when the lines
// disagree.
TEST(Isutool, CheckSaysWhichEncodingItReadAndWarnsOnAMixedScript) {
    const std::string cyrillic = "\xD0\xA0\xD0\xB5\xD0\xB2";  // Рев
    struct Case {
        const char* name;
        std::string script;
        std::string out;
    } cases[] = {
        {"ASCII reads the same either way", kUninstaller, ""},
        {"byte-order mark", "\xEF\xBB\xBF" + kUninstaller, "in.isu: read as UTF-8 (byte-order mark)\n"},
        {"a Cyrillic line that begins with a letter", kUninstaller + cyrillic + ".txt=~a\r\n", "in.isu: read as UTF-8\n"},
        {"Western umlauts", kUninstaller + "M\xFCller.txt=~a\r\n", "in.isu: read in the system's legacy code page\n"},
        {"mixed",
         kUninstaller + "x" + cyrillic + ".txt=~a\r\nM\xFCller.txt=~a\r\n",
         "in.isu: read in the system's legacy code page\nin.isu:4: warning: the script mixes UTF-8"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        WriteFileText("in.isu", c.script);
        std::string out;
        // Encoding notes and the mixed-encoding warning never make check fail: each row must exit
        // 0.
        EXPECT_EQ(RunTool({"check", "in.isu"}, &out), 0) << c.name << ": " << out;
        // Only the start of the output is fixed here; the "mixed" row's warning goes on past the
        // expected text.
        EXPECT_EQ(out.substr(0, c.out.size()), c.out) << c.name;
        // An expectation that ends in a newline must be the whole output, and one that stops
        // mid-line must be followed by more; an empty expectation demands empty output.
        EXPECT_EQ(out.size() == c.out.size(), c.out.empty() || c.out.back() == '\n') << c.name << ": " << out;
    }
}

TEST(Isutool, WrongCallsGetTheUsageAndExitCodeTwo) {
    // Each call is malformed: missing or extra operands, an unknown command or option, an option
    // without its folder, or --version with an operand.
    const std::vector<std::string> calls[] = {
        {},
        {"check"},
        {"check", "a", "b"},
        {"frobnicate", "x"},
        {"pack", "--fast", "a", "b", "c"},
        {"pack", "a", "b"},
        {"pack", "--files"},
        {"check", "--force", "a"},
        {"--version", "x"},
    };
    for (const auto& args : calls) {
        std::string out, err;
        // Every such call exits 2, prints the usage on stderr and nothing on stdout; args.size()
        // labels the failing call.
        EXPECT_EQ(RunTool(args, &out, &err), 2) << args.size();
        EXPECT_NE(err.find("usage: isutool check [--files DIR] SCRIPT"), std::string::npos) << err;
        EXPECT_EQ(out, "");
    }
    ScratchDir dir;
    std::string err;
    // A script that cannot be read is also exit 2, but with a one-line message instead of the
    // usage.
    EXPECT_EQ(RunTool({"check", "missing.isu"}, nullptr, &err), 2);
    EXPECT_EQ(err, "isutool: cannot read missing.isu\n");
    WriteFileText("in.isu", kUninstaller);
    // The same holds for pack with an image that cannot be read, and no output file may appear.
    EXPECT_EQ(RunTool({"pack", "missing.exe", "in.isu", "packed.exe"}, nullptr, &err), 2);
    EXPECT_EQ(err, "isutool: cannot read missing.exe\n");
    EXPECT_FALSE(FileExists("packed.exe"));
}

TEST(Isutool, HelpAndVersion) {
    std::string out, err;
    EXPECT_EQ(RunTool({"--help"}, &out, &err), 0);
    EXPECT_NE(out.find("usage: isutool check [--files DIR] SCRIPT"), std::string::npos);
    // The help text also carries the advice to sign only after packing.
    EXPECT_NE(out.find("then sign"), std::string::npos);
    EXPECT_EQ(err, "");
    EXPECT_EQ(RunTool({"--version"}, &out, &err), 0);
    // ISUTOOL_VERSION is a string-literal macro, pasted into the expected text at compile time.
    EXPECT_EQ(out, "isutool " ISUTOOL_VERSION "\n");
    EXPECT_EQ(err, "");
}

TEST(Isutool, PackWritesAnInstallerWhoseScriptTheInstallerFinds) {
    ScratchDir dir;
    // Two lines of [AppName] before kUninstaller, so the script has a name line as well as the
    // uninstaller line.
    const std::string script = "[AppName]\r\n~n=App\r\n" + kUninstaller;
    WriteFileText("image.bin", Pe32());
    WriteFileText("in.isu", script);
    ASSERT_EQ(RunTool({"pack", "image.bin", "in.isu", "packed.exe"}), 0);
    // No temporary file is left next to the output.
    EXPECT_FALSE(FileExists("packed.exe.tmp"));
    // The packed layout: the image unchanged, ScriptMarker(), the script's bytes, then one Ctrl-Z
    // (0x1a) that pack adds after them.
    EXPECT_EQ(ReadFileText("packed.exe"), Pe32() + ScriptMarker() + script + "\x1a");
    // Extraction finds the marker and returns the script with that added Ctrl-Z.
    ASSERT_TRUE(ExtractAppendedScript("packed.exe", "out.isu").found);
    EXPECT_EQ(ReadFileText("out.isu"), script + "\x1a");
}

// Feeds bytes through the installer's own line reader from memory, so the comparisons see lines as
// the installer would rather than as raw bytes.
std::vector<std::string> ScriptLines(const std::string& bytes) {
    MemorySource source{bytes.data(), bytes.size(), 0};
    LineReader reader;
    StartLineReader(reader, ReadFromMemory, &source);
    std::vector<std::string> lines;
    Text line;
    while (ReadScriptLine(reader, line)) lines.emplace_back(line.c_str(), line.size());
    return lines;
}

// A signature is appended after the packed script; the installer must read
// the script's lines and nothing of it, however the script ends.
TEST(Isutool, BytesAppendedAfterPackingAreNotReadAsScriptLines) {
    // A trailer that begins with CR LF and a [Files] line installing a file into ~w, then three
    // more bytes; none of it may become script lines.
    const std::string signature = "\r\n[Files]\r\nevil.dll=~w\r\n\x30\x82\x05";
    // Three endings: a last CR LF, a last line without a line end, and notes after the script's
    // own Ctrl-Z.
    const std::string scripts[] = {
        "[AppName]\r\n~n=App\r\n" + kUninstaller,
        "[AppName]\r\n~n=App\r\n" + kUninstaller + "[0]\r\nWelcome, without a line end",
        "[AppName]\r\n~n=App\r\n" + kUninstaller + "\x1a" + "old notes\r\n",
    };
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        ScratchDir dir;
        WriteFileText("image.bin", Pe32());
        WriteFileText("in.isu", script);
        ASSERT_EQ(RunTool({"pack", "image.bin", "in.isu", "packed.exe"}), 0);
        // Appends the trailer after packing, where a signature would go.
        WriteFileText("packed.exe", ReadFileText("packed.exe") + signature);
        ASSERT_TRUE(ExtractAppendedScript("packed.exe", "out.isu").found);
        // Compared as installer lines, so the Ctrl-Z that pack adds and anything after a Ctrl-Z do
        // not count.
        EXPECT_EQ(ScriptLines(ReadFileText("out.isu")), ScriptLines(script));
    }
}

// Only the directories the header counts are read: bytes where a fifth would
// be are no signature.
TEST(Isutool, PackTakesAnImageWithFewerThanFiveDataDirectories) {
    // Neither 0 nor 4 directories reaches the certificate entry, which is the fifth.
    for (uint32_t directories : {0u, 4u}) {
        SCOPED_TRACE(directories);
        ScratchDir dir;
        // The certificate slot holds offset 0x1000 and size 0x580; with the default 16 directories
        // the same image is refused as signed in PackRefusesAndCreatesNothing.
        const std::string image = Pe32(0x014c, 0x010b, 0x0102, 0x1000, 0x580, directories);
        WriteFileText("image.bin", image);
        WriteFileText("in.isu", kUninstaller);
        std::string err;
        EXPECT_EQ(RunTool({"pack", "image.bin", "in.isu", "packed.exe"}, nullptr, &err), 0) << err;
        // The image is accepted and copied byte for byte, the slot's bytes included.
        EXPECT_EQ(ReadFileText("packed.exe"), image + ScriptMarker() + kUninstaller + "\x1a");
    }
}

TEST(Isutool, PackKeepsAScriptsOwnCtrlZ) {
    ScratchDir dir;
    // The script's own Ctrl-Z and the notes after it stay in the packed bytes as they are.
    const std::string script = kUninstaller + "\x1a" + "notes after the end\r\n";
    WriteFileText("image.bin", Pe32());
    WriteFileText("in.isu", script);
    ASSERT_EQ(RunTool({"pack", "image.bin", "in.isu", "packed.exe"}), 0);
    // pack still adds its own Ctrl-Z after them, so the script ends up with two.
    EXPECT_EQ(ReadFileText("packed.exe"), Pe32() + ScriptMarker() + script + "\x1a");
}

TEST(Isutool, PackRefusesAndCreatesNothing) {
    // The marker goes into images for the rows where the image already holds it; the rows "image
    // ends with =" and "image ends inside a marker" give trailing bytes after which the installer
    // "would not find" the script.
    const std::string marker = ScriptMarker();
    const std::string script = kUninstaller;
    struct Case {
        const char* name;
        std::string image;
        std::string script;
        bool force;
        // Substrings stderr must hold; one row can require several.
        std::vector<const char*> says;
    } cases[] = {
        {"signed",
         Pe32(0x014c, 0x010b, 0x0102, 0x1000, 0x580),
         script,
         false,
         {"image.bin already carries a signature", "Pack the unsigned Setup.exe first, then sign the packed file",
          "Nothing written."}},
        {"signed, even with --force", Pe32(0x014c, 0x010b, 0x0102, 0x1000, 0x580), script, true, {"signature"}},
        {"certificate size alone", Pe32(0x014c, 0x010b, 0x0102, 0, 0x10), script, false, {"signature"}},
        {"a text file",
         "[AppName]\r\n~n=A\r\n" + std::string(80, ' '),
         script,
         false,
         {"image.bin is not a Windows program (it does not begin with \"MZ\"). Nothing written."}},
        {"too short", "MZ", script, false, {"not a Windows program"}},
        {"DOS program", "MZ" + std::string(100, '\0'), script, false, {"not a Windows program (it has no PE header)"}},
        {"PE offset past the end", Pe32().substr(0, 0x42), script, false, {"no PE header"}},
        {"x86-64", Pe32(0x8664, 0x020b), script, false, {"machine 0x8664 (x86-64), not a 32-bit one (i386)"}},
        {"PE32+ for i386", Pe32(0x014c, 0x020b), script, false, {"not a PE32 image"}},
        {"DLL", Pe32(0x014c, 0x010b, 0x2102), script, false, {"not a program"}},
        {"image holds the marker", Pe32() + marker + "old", script, false, {"already contains"}},
        {"marker, even with --force", Pe32() + marker + "old", script, true, {"already contains"}},
        {"image ends with =", Pe32() + "=", script, false, {"would not find"}},
        {"image ends inside a marker", Pe32() + "==--Setup.isu==", script, false, {"would not find"}},
        {"script errors", Pe32(), script + "[Options]\r\n~z=01\r\n", false, {"has errors"}},
        {"cut inside the headers", Pe32().substr(0, 0x100), script, false, {"cut short?"}},
        {"optional header size 0xFFFF", WithOptionalSize(Pe32(), 0xFFFF), script, false, {"optional header's size"}},
        {"more data directories than its size holds", WithDirectories(Pe32(), 16, 128), script, false,
         {"optional header's size"}},
        {"a section beyond the end", WithSection(Pe32(), 0x200, 0x1000), script, true, {"section 1 lies beyond"}},
    };
    // Notable rows: "PE offset past the end" keeps 0x42 bytes, so e_lfanew says 0x40 but only 2
    // bytes follow; "cut inside the headers" keeps 0x100 bytes, short of the optional header's end
    // at 0x58 + 224 = 0x138.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        WriteFileText("image.bin", c.image);
        WriteFileText("in.isu", c.script);
        std::string out, err;
        std::vector<std::string> args = {"pack", "image.bin", "in.isu", "packed.exe"};
        // --force goes right after the command, where pack reads its options.
        if (c.force) args.insert(args.begin() + 1, "--force");
        // Every row, forced or not, must exit 1 with nothing on stdout.
        EXPECT_EQ(RunTool(args, &out, &err), 1);
        for (const char* says : c.says) EXPECT_NE(err.find(says), std::string::npos) << err;
        EXPECT_EQ(out, "");
        EXPECT_FALSE(FileExists("packed.exe"));
        // Only the two inputs may remain in the folder: neither the output nor any temporary file.
        EXPECT_EQ(FilesIn("."), (std::set<std::string>{"image.bin", "in.isu"}));
    }
}

// The size given is exactly the fixed part plus the counted entries, 96 + 8 × count: 96, 128 and
// 224 bytes for 0, 4 and 16 directories.
TEST(Isutool, PackAcceptsEveryCountOfDataDirectoriesItsHeaderHolds) {
    for (uint32_t count : {0u, 4u, 16u}) {
        SCOPED_TRACE(count);
        ScratchDir dir;
        WriteFileText("image.bin", WithDirectories(Pe32(), count, static_cast<uint16_t>(96 + 8 * count)));
        WriteFileText("in.isu", kUninstaller);
        std::string err;
        EXPECT_EQ(RunTool({"pack", "image.bin", "in.isu", "packed.exe"}, nullptr, &err), 0) << err;
    }
}

TEST(Isutool, PackNeverWritesOverItsOwnInputs) {
    ScratchDir dir;
    WriteFileText("image.bin", Pe32());
    WriteFileText("in.isu", kUninstaller);
    // "./in.isu" names the same file as "in.isu" by another spelling, and pack must still see that
    // it is an input.
    for (const char* output : {"image.bin", "in.isu", "./in.isu"}) {
        SCOPED_TRACE(output);
        std::string err;
        // --force does not override this refusal.
        EXPECT_EQ(RunTool({"pack", "--force", "image.bin", "in.isu", output}, nullptr, &err), 1);
        EXPECT_NE(err.find("packing would overwrite it"), std::string::npos) << err;
        EXPECT_EQ(ReadFileText("image.bin"), Pe32());
        EXPECT_EQ(ReadFileText("in.isu"), kUninstaller);
        EXPECT_EQ(FilesIn("."), (std::set<std::string>{"image.bin", "in.isu"}));
    }
    // An output that is there is replaced whole, through a name of its own.
    WriteFileText("packed.exe", "an older build");
    // A file already at the output's name plus ".tmp" belongs to the user here and must come out
    // unchanged.
    WriteFileText("packed.exe.tmp", "the vendor's own file");
    EXPECT_EQ(RunTool({"pack", "image.bin", "in.isu", "packed.exe"}), 0);
    // The older packed.exe is replaced by the full new bytes.
    EXPECT_EQ(ReadFileText("packed.exe"), Pe32() + ScriptMarker() + kUninstaller + "\x1a");
    EXPECT_EQ(ReadFileText("packed.exe.tmp"), "the vendor's own file");
}

const std::string kFilesScript = "[Files]\r\nVazararo.exe=~o\r\n*.txt=~a\r\nData\\*.*=~a\r\nGone.dll=~a\r\n";

// Three files and one folder: Vazararo.exe of 11 bytes, Readme.txt of 5000 and Data\a.bin of 4,
// 5015 bytes in all.
void MakePackage() {
    MakeFolder("pkg");
    MakeFolder("pkg\\Data");
    WriteFileText("pkg\\Vazararo.exe", "uninstaller");
    WriteFileText("pkg\\Readme.txt", std::string(5000, 'r'));
    WriteFileText("pkg\\Data\\a.bin", "data");
}

TEST(Isutool, PackWithFilesAppendsThePayloadAfterTheScriptsCtrlZ) {
    ScratchDir dir;
    MakePackage();
    WriteFileText("image.bin", Pe32());
    // The notes after the script's Ctrl-Z are not part of the packed script.
    const std::string script = kFilesScript + "\x1a" + "notes after the end";
    WriteFileText("in.isu", script);
    std::string out, err;
    ASSERT_EQ(RunTool({"pack", "--files", "pkg", "image.bin", "in.isu", "one.exe"}, &out, &err), 0) << err;
    EXPECT_NE(err.find("in.isu:5: warning: the line matches nothing in pkg"), std::string::npos) << err;
    // 4 items, the Data folder plus three files, and 5015 = 11 + 5000 + 4 bytes.
    EXPECT_NE(out.find("one.exe: 4 files and folders, 5015 bytes"), std::string::npos) << out;
    ASSERT_EQ(RunTool({"pack", "--files", "pkg", "image.bin", "in.isu", "two.exe"}), 0);
    const std::string packed = ReadFileText("one.exe");
    // Packing the same inputs twice must give byte-identical files.
    EXPECT_EQ(packed, ReadFileText("two.exe")) << "the same inputs, the same bytes";
    // The packed script ends at its Ctrl-Z: the notes are dropped and the payload begins right
    // after it.
    const std::string head = Pe32() + ScriptMarker() + kFilesScript + "\x1a";
    ASSERT_EQ(packed.substr(0, head.size()), head);

    // A signature appended later is neither script nor payload.
    WriteFileText("one.exe", packed + "\r\n[Files]\r\nevil.dll=~w\r\n");
    ExtractedScript extracted = ExtractAppendedScript("one.exe", "out.isu");
    ASSERT_TRUE(extracted.found);
    // payloadOffset still marks the end of the script when a trailer follows the payload.
    EXPECT_EQ(extracted.payloadOffset, head.size());
    EXPECT_EQ(ReadFileText("out.isu"), kFilesScript + "\x1a");
    PayloadToc toc;
    // Parsed from the bytes as packed, before the trailer was added.
    ASSERT_EQ(ParsePayloadToc(reinterpret_cast<const unsigned char*>(packed.data()) + head.size(),
                              packed.size() - head.size(), toc),
              TocProblem::None);
    // The table's payloadSize covers every byte after the script, so the payload runs to the
    // packed file's end.
    EXPECT_EQ(toc.payloadSize, packed.size() - head.size());
    std::set<std::string> names;
    // Paths are relative to the package folder with backslashes, and the folder Data is an item of
    // its own.
    for (uint32_t i = 0; i < toc.itemCount; ++i) names.insert(std::string(PayloadItemPath(toc.items[i]).view()));
    EXPECT_EQ(names, (std::set<std::string>{"Data", "Data\\a.bin", "Readme.txt", "Vazararo.exe"}));
    // Releases the items that ParsePayloadToc filled in.
    FreePayloadToc(toc);
}

TEST(Isutool, PackWithFilesRefusesFilesNoLineInstalls) {
    ScratchDir dir;
    MakePackage();
    // Neither Setup.exe nor Extra.dll matches any line of kFilesScript.
    WriteFileText("pkg\\Setup.exe", "the installer itself");
    WriteFileText("pkg\\Extra.dll", "no line names it");
    // Matched by a line, but an exclusion keeps the installer from copying it.
    WriteFileText("pkg\\Data\\old.bak", "excluded");
    WriteFileText("image.bin", Pe32());
    WriteFileText("in.isu", kFilesScript + "Data\\old.bak=~e\r\n");
    std::string err;
    // Refused with exit 1, and every such file is named in the message, the excluded one included.
    EXPECT_EQ(RunTool({"pack", "--files", "pkg", "image.bin", "in.isu", "one.exe"}, nullptr, &err), 1);
    for (const char* says : {"pkg\\Setup.exe is in the package, but no [Files] line of in.isu installs it",
                             "pkg\\Extra.dll is in the package", "pkg\\Data\\old.bak is in the package",
                             "nothing written (--force packs them anyway)"})
        EXPECT_NE(err.find(says), std::string::npos) << err;
    EXPECT_FALSE(FileExists("one.exe"));
    // --force packs the same package anyway.
    EXPECT_EQ(RunTool({"pack", "--force", "--files", "pkg", "image.bin", "in.isu", "one.exe"}), 0);
    EXPECT_TRUE(FileExists("one.exe"));

    std::string out;
    // check lists unlisted files as line-1 warnings on stdout and still exits 0.
    EXPECT_EQ(RunTool({"check", "--files", "pkg", "in.isu"}, &out), 0);
    for (const char* says : {"in.isu:5: warning: the line matches nothing in pkg",
                             "in.isu:1: warning: pkg\\Extra.dll is in the package, but no line installs it"})
        EXPECT_NE(out.find(says), std::string::npos) << out;
    // A --files folder that does not exist is exit 2, like the other usage failures.
    EXPECT_EQ(RunTool({"check", "--files", "no-such-folder", "in.isu"}, nullptr, &err), 2);
}

#ifndef _WIN32
// A build machine's folder may hold names no Windows volume can: a device
// name, a name Windows cuts (b.txt. is b.txt), names that differ only in case.
// Pack, check and plan refuse them by name; --force packs those Windows only
// refuses, never a collision; the installer's reader refuses the table.
TEST(Isutool, NamesWindowsCannotHoldAreRefusedByName) {
    ScratchDir dir;
    MakeFolder("pkg");
    // Seven names that can sit side by side on this file system but not on Windows: device names,
    // a pair differing only in case, and names ending in a dot or a blank.
    for (const char* name : {"aux", "con.txt", "A.txt", "a.txt", "b.txt", "b.txt.", "c.txt "})
        WriteFileText(std::string("pkg\\") + name, name);
    WriteFileText("image.bin", Pe32());
    WriteFileText("in.isu", "[Files]\r\n*.*=~a\r\n");
    const char* findings[] = {
        "pkg\\aux: is a device name on Windows", "pkg\\con.txt: is a device name on Windows",
        "pkg\\a.txt: its name differs only in case from A.txt", "pkg\\b.txt.: ends in a dot or a blank",
        "pkg\\c.txt : ends in a dot or a blank"};
    std::string out, err;
    // With the case collision present, pack refuses with and without --force.
    for (bool force : {false, true}) {
        std::vector<std::string> args = {"pack", "--files", "pkg", "image.bin", "in.isu", "one.exe"};
        if (force) args.insert(args.begin() + 1, "--force");
        EXPECT_EQ(RunTool(args, nullptr, &err), 1) << force;
        for (const char* says : findings) EXPECT_NE(err.find(says), std::string::npos) << says << "\n" << err;
        EXPECT_NE(err.find("nothing written (--force does not pack names that differ only in case)"), std::string::npos)
            << err;
        EXPECT_FALSE(FileExists("one.exe"));
    }
    // check reports each name as a line-1 error and exits 1.
    EXPECT_EQ(RunTool({"check", "--files", "pkg", "in.isu"}, &out), 1);
    for (const char* says : findings) EXPECT_NE(out.find(std::string("in.isu:1: error: ") + says), std::string::npos) << out;
    // Both ways of calling plan refuse and print no copy steps.
    for (std::vector<std::string> plan : {std::vector<std::string>{"plan", "in.isu", "pkg"},
                                          std::vector<std::string>{"plan", "--files", "pkg", "in.isu"}}) {
        out.clear();
        EXPECT_EQ(RunTool(plan, &out, &err), 1);
        for (const char* says : findings) EXPECT_NE(err.find(says), std::string::npos) << says << "\n" << err;
        EXPECT_NE(err.find("pkg holds names Windows cannot hold; no plan"), std::string::npos) << err;
        EXPECT_EQ(out.find("copy "), std::string::npos) << "no plan that the install would not keep:\n" << out;
    }

    // Without the collision, --force packs the rest; the installer's reader
    // takes the table as damaged. So does it a collision forged into a table.
    std::filesystem::remove("pkg/a.txt");
    // With only names that Windows alone refuses left, --force packs, warns about each on stderr,
    // and exits 0.
    EXPECT_EQ(RunTool({"pack", "--force", "--files", "pkg", "image.bin", "in.isu", "one.exe"}, nullptr, &err), 0) << err;
    EXPECT_NE(err.find("isutool: warning: pkg\\aux: is a device name"), std::string::npos) << err;
    // The payload's offset: the image, the marker, the two-line script and pack's Ctrl-Z.
    const size_t payloadAt = (Pe32() + ScriptMarker() + "[Files]\r\n*.*=~a\r\n\x1a").size();
    // Parses the table, frees it whatever the outcome, and returns only the verdict.
    auto reads = [&](const std::string& packed) {
        PayloadToc toc;
        TocProblem problem = ParsePayloadToc(reinterpret_cast<const unsigned char*>(packed.data()) + payloadAt,
                                             packed.size() - payloadAt, toc);
        FreePayloadToc(toc);
        return problem;
    };
    // The installer's reader rejects the table that holds the device and trailing-dot names.
    EXPECT_EQ(reads(ReadFileText("one.exe")), TocProblem::Damaged);
    // Only A.txt and b.txt remain after this, so the next pack needs no --force.
    for (const char* name : {"aux", "con.txt", "b.txt.", "c.txt "}) std::filesystem::remove(std::string("pkg/") + name);
    // A plain pack of the two remaining files succeeds.
    EXPECT_EQ(RunTool({"pack", "--files", "pkg", "image.bin", "in.isu", "two.exe"}, nullptr, &err), 0) << err;
    std::string forged = ReadFileText("two.exe");
    EXPECT_EQ(reads(forged), TocProblem::None);
    // b.txt and a.txt have the same length, so the rename fits in place and leaves the table
    // holding A.txt and a.txt.
    ASSERT_TRUE(RenameInPayloadTable(forged, payloadAt, "b.txt", "a.txt"));
    EXPECT_EQ(reads(forged), TocProblem::Damaged) << "A.txt and a.txt";
}
#endif

// The package's names are UTF-8; the script's lines are matched with them as
// the installer reads them, whatever the script's encoding.
TEST(Isutool, PackWithFilesReadsTheScriptInItsEncoding) {
    const struct {
        const char* what;
        std::string script;
        const char* file;  // the package's file, its name in UTF-8
    } cases[] = {
        {"UTF-8 with a byte-order mark, a line that begins with a letter outside ASCII",
         "\xEF\xBB\xBF[Files]\r\n\xC3\x9C" "cretsiz.txt=~a\r\n", "\xC3\x9C" "cretsiz.txt"},
        {"the legacy code page", "[Files]\r\nM\xFC" "ller.dat=~a\r\n", "M\xC3\xBC" "ller.dat"},
    };
    // One row writes a UTF-8 script with a byte-order mark, the other a legacy code page byte;
    // both name the same kind of UTF-8 file on disk.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        MakeFolder("pkg");
        // Through the UTF-8 path: the helpers' narrow names are the code page's on Windows.
        std::ofstream(std::filesystem::u8path("pkg") / std::filesystem::u8path(c.file), std::ios::binary) << "data";
        WriteFileText("image.bin", Pe32());
        WriteFileText("in.isu", c.script);
        std::string out, err;
        EXPECT_EQ(RunTool({"pack", "--files", "pkg", "image.bin", "in.isu", "one.exe"}, &out, &err), 0) << err;
        // Any warning would mean the script's line missed the file or the file was left unlisted.
        EXPECT_EQ(err.find("warning"), std::string::npos) << err;
        EXPECT_EQ(RunTool({"check", "--files", "pkg", "in.isu"}, &out), 0);
        EXPECT_EQ(out.find("matches nothing"), std::string::npos) << out;
        EXPECT_EQ(out.find("no line installs it"), std::string::npos) << out;
    }
}

TEST(Isutool, ForcePacksAScriptWithErrors) {
    ScratchDir dir;
    WriteFileText("image.bin", Pe32());
    WriteFileText("in.isu", "[Options]\r\n~z=01\r\n");
    std::string err;
    // --force packs a script with errors: the errors still go to stderr, the exit is 0, and the
    // script is packed unchanged.
    EXPECT_EQ(RunTool({"pack", "--force", "image.bin", "in.isu", "packed.exe"}, nullptr, &err), 0);
    EXPECT_NE(err.find("in.isu:2: error: option value \"01\""), std::string::npos) << err;
    EXPECT_EQ(ReadFileText("packed.exe"), Pe32() + ScriptMarker() + "[Options]\r\n~z=01\r\n\x1a");
}

}  // namespace

namespace {

// A substring test, used for output lines that may appear anywhere.
bool Has(const std::string& text, const std::string& line) { return text.find(line) != std::string::npos; }

const char kPlanScript[] =
    "[AppName]\r\n~n=Plan App\r\n[Version]\r\n~v=4.5\r\n[Paths]\r\n~a=C:\\Plan\\App\r\n~o=C:\\Plan\\Uninstall\r\n"
    "[Files]\r\nTool.exe=~a\r\n*.*=~a\r\n*.bak=~e\r\n^Options.ini=~a\r\n#Keep.ini=~a\r\nNamed.dll=~a\r\n"
    "Vazararo.exe=~o\r\n[GroupIcons]\r\nTool=Grp>C:\\Plan\\App\\Tool.exe>-x\r\n"
    "[SpecialIcons]\r\n~s=0\r\n~d=0\r\n~m=0\r\n~r=0\r\n[Options]\r\n~y=b\r\n";

// Each file holds its name plus CR LF, so its size is the name's length plus 2: Tool.exe 10,
// Options.ini 13, Keep.ini 10, Vazararo.exe 14.
void MakePlanPackage() {
    MakeFolder("pkg");
    MakeFolder("pkg\\Sub");
    for (const char* name : {"Tool.exe", "Options.ini", "Keep.ini", "old.bak", ".dot", "Setup.exe", "Vazararo.exe"})
        WriteFileText(std::string("pkg\\") + name, std::string(name) + "\r\n");
    WriteFileText("in.isu", kPlanScript);
}

}  // namespace

// The plan follows the copy rules step by step: a later "^" or "#" entry sees
// the file an earlier entry copied, exclusions and skipped names are named with
// their reason, and a named file missing from the package is an error.
TEST(IsutoolPlan, FilesShortcutsEntryAndLogOfTheInstall) {
    ScratchDir dir;
    MakePlanPackage();
    std::string out, err;
    // Exit 1 comes from Named.dll, which the package lacks.
    EXPECT_EQ(RunTool({"plan", "in.isu", "pkg"}, &out, &err), 1) << out << err;
    // Each expected line is checked on its own, so their order in the output is not tested here.
    const char* lines[] = {
        "folder C:\\Plan\\App\\\n",
        "folder C:\\Plan\\Uninstall\\\n",
        "copy Tool.exe -> C:\\Plan\\App\\Tool.exe (10 bytes; [Files] entry 1: Tool.exe=~a)\n",
        "copy Options.ini -> C:\\Plan\\App\\Options.ini (13 bytes; [Files] entry 2: *.*=~a)\n",
        "skip old.bak (excluded by an =~e entry)\n",
        "skip Setup.exe (reserved name)\n",
        "skip Sub (a folder)\n",
        "skip .dot (dot-named)\n",
        "back up C:\\Plan\\App\\Options.ini -> C:\\Plan\\App\\Options_backup_0.ini (13 bytes; [Files] entry 4: "
        "^Options.ini=~a)\n",
        "keep C:\\Plan\\App\\Keep.ini (there already; [Files] entry 5: #Keep.ini=~a)\n",
        "missing Named.dll (not in the package: an error line; [Files] entry 6: Named.dll=~a)\n",
        "copy Vazararo.exe -> C:\\Plan\\Uninstall\\Vazararo.exe (14 bytes; [Files] entry 7: Vazararo.exe=~o)\n",
        "\\Grp\\Tool.lnk -> C:\\Plan\\App\\Tool.exe arguments \"-x\"\n",
        "registry HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Plan App\n",
        "  DisplayIcon REG_SZ C:\\Plan\\App\\Tool.exe\n",
        // Tool.exe twice, Options.ini, Keep.ini, Vazararo.exe twice: 84 bytes.
        "  EstimatedSize REG_DWORD 1\n",
        "  DisplayVersion REG_SZ 4.5\n",
        "uninstall log C:\\Plan\\Uninstall\\Plan App.uns (",
        "  [DelFiles]\n  Tool.exe=~a\n  *.*=~a\n  *.bak=~e\n  Options.ini=~a\n  Keep.ini=~a\n  Named.dll=~a\n"
        "  Plan App.uns=~o\n",
        "  [DelOptions]\n  ~y=u\n",
        "start C:\\Plan\\App\\Tool.exe -i \"-s",
        // What the install wrote, as the uninstaller will remove it: the folders
        // it made from the top down, then the files, links and entry.
        "install record C:\\Plan\\Uninstall\\Plan App.unr (",
        "  InstallRecord 2\n  destination C:\\Plan\\App\n  folder C:\\Plan\n  folder C:\\Plan\\App\n  folder C:\\Plan\\Uninstall\n  file 10 ",
        " C:\\Plan\\App\\Tool.exe\n",
        "  file 13 ",
        " C:\\Plan\\App\\Options.ini\n",
        "  backup 13 ",
        " C:\\Plan\\App\\Options_backup_0.ini\n",
        " C:\\Plan\\Uninstall\\Vazararo.exe\n  folder ",
        "\\Grp\n  shortcut ",
        "\\Grp\\Tool.lnk\n  entry Plan App\n",
    };
    // A failure prints the whole plan after the line it missed.
    for (const char* line : lines) EXPECT_TRUE(Has(out, line)) << line << "\n---\n" << out;
    // old.bak matches *.*=~a, yet the *.bak=~e exclusion keeps it from being copied.
    EXPECT_FALSE(Has(out, "copy old.bak")) << out;
    // The byte count is the record's: its lines, each ended by CR LF.
    size_t head = out.find("install record ");
    ASSERT_NE(head, std::string::npos) << out;
    // The number inside the parentheses after the record's path is its size in bytes.
    size_t bytes = std::stoul(out.substr(out.find(" (", head) + 2));
    size_t counted = 0;
    // Walks the record's lines, each printed with a two-space indent, and stops at the first line
    // without it.
    for (size_t at = out.find('\n', head) + 1; at < out.size() && out.compare(at, 2, "  ") == 0;) {
        size_t end = out.find('\n', at);
        // Each line counts its length without the indent plus 2 for the CR LF it ends with in the
        // record; for example "  InstallRecord 2" is 17 characters, giving 15 + 2 = 17 bytes.
        counted += end - at - 2 + 2;
        at = end + 1;
    }
    EXPECT_EQ(counted, bytes) << out;
    // Planning writes nothing under C:\Plan.
    EXPECT_FALSE(FolderExists("C:\\Plan")) << "a plan installs nothing";
}

// With ~r=1 the run makes ~o first, for its journal, and the copy finds it
// there: the record names only the destination's folder. Neither plan names the
// search's "." and "..", which the install never reports.
TEST(IsutoolPlan, ARunThatCanBeRolledBackMakesTheUninstallerFolderFirst) {
    ScratchDir dir;
    MakePlanPackage();
    // ~r=1 lands in [Options], the last section of kPlanScript.
    WriteFileText("in.isu", std::string(kPlanScript) + "~r=1\r\n");
    std::string out, err;
    EXPECT_EQ(RunTool({"plan", "in.isu", "pkg"}, &out, &err), 1) << out << err;
    size_t first = out.find("folder ");
    ASSERT_NE(first, std::string::npos) << out;
    // The uninstaller's folder comes first, then the destination's.
    const std::string folders = "folder C:\\Plan\\Uninstall\\\nfolder C:\\Plan\\App\\\n";
    EXPECT_EQ(out.substr(first, folders.size()), folders) << out;
    // Only C:\Plan\App is recorded as made here, where the first plan's record also lists C:\Plan
    // and C:\Plan\Uninstall.
    EXPECT_TRUE(Has(out, "  InstallRecord 2\n  destination C:\\Plan\\App\n  folder C:\\Plan\\App\n  file 10 ")) << out;
    // The search entries "." and ".." are never listed as skipped.
    for (const char* self : {"skip . (", "skip .. ("}) EXPECT_FALSE(Has(out, self)) << out;
}

// The record names only the folders the install makes: Program Files, the
// Windows folder and the Programs folder are the machine's, and the
// uninstaller would otherwise try to remove them.
TEST(IsutoolPlan, TheMachinesOwnFoldersAreNotMadeByTheInstall) {
    ScratchDir dir;
    MakeFolder("pkg");
    WriteFileText("pkg\\Tool.exe", "tool");
    WriteFileText("in.isu",
                  "[AppName]\r\n~n=Machine App\r\n[Paths]\r\n~a=C:\\Program Files\\Plan Vendor\\App\r\n"
                  "~o=C:\\windows\\Plan Vendor\r\n[Files]\r\nTool.exe=~a\r\n[GroupIcons]\r\n"
                  "Tool=Grp>C:\\Program Files\\Plan Vendor\\App\\Tool.exe>\r\n");
    std::string out, err;
    EXPECT_EQ(RunTool({"plan", "in.isu", "pkg"}, &out, &err), 0) << out << err;
    std::vector<std::string> folders;
    // Only the lines from "install record " on; when that text is absent, min turns npos into
    // out.size(), so substr gives an empty tail instead of throwing.
    std::istringstream lines(out.substr(std::min(out.find("install record "), out.size())));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("  folder ", 0) == 0) folders.push_back(line.substr(9));
    // The Programs folder is the machine's; its place differs between Windows and the stand-in.
    const std::string group = "\\Programs\\Grp";
    for (std::string& folder : folders)
        if (folder.size() > group.size() && folder.compare(folder.size() - group.size(), group.size(), group) == 0)
            folder = "<Start Menu>" + group;
    // Sorted, so the order in which the record lists folders does not matter.
    std::sort(folders.begin(), folders.end());
    // C:\Program Files and C:\windows themselves are absent; only the vendor folders under them,
    // which the install makes, are recorded.
    EXPECT_EQ(folders, (std::vector<std::string>{"<Start Menu>\\Programs\\Grp", "C:\\Program Files\\Plan Vendor",
                                                 "C:\\Program Files\\Plan Vendor\\App",
                                                 "C:\\windows\\Plan Vendor"}))
        << out;
}

// The run makes no shortcut for [GroupIcons] lines beyond the table and says
// so in an ERROR line; the plan names them too.
TEST(IsutoolPlan, GroupIconLinesBeyondTheTableGetNoShortcut) {
    ScratchDir dir;
    MakeFolder("pkg");
    WriteFileText("pkg\\Tool.exe", "tool");
    std::string script = "[Paths]\r\n~a=C:\\Plan\\App\r\n[Files]\r\nTool.exe=~a\r\n[Options]\r\n~u=1\r\n[GroupIcons]\r\n";
    // kTableSlots + 2 lines, Tool1 upward; the message expects the first 51 to get shortcuts, so
    // Tool51 is the last one made and the 2 beyond it get none.
    for (int k = 1; k <= kTableSlots + 2; ++k) script += "Tool" + std::to_string(k) + "=Grp>C:\\Plan\\App\\Tool.exe>\r\n";
    WriteFileText("in.isu", script);
    std::string out, err;
    // The exit code is not checked; only the plan's lines are.
    RunTool({"plan", "in.isu", "pkg"}, &out, &err);
    EXPECT_TRUE(Has(out, "error: 2 [GroupIcons] lines beyond the first 51 get no shortcut\n")) << out << err;
    EXPECT_TRUE(Has(out, "\\Grp\\Tool51.lnk -> ")) << out;
    EXPECT_FALSE(Has(out, "\\Grp\\Tool52.lnk")) << out;
}

TEST(IsutoolPlan, ExistingDestinationDecidesKeptAndBackedUpFiles) {
    ScratchDir dir;
    MakeFolder("pkg");
    WriteFileText("pkg\\Options.ini", "new\r\n");
    WriteFileText("pkg\\Keep.ini", "new\r\n");
    // ~u=1 turns off the uninstall entry and log, as the first case's line says.
    WriteFileText("in.isu", "[Paths]\r\n~a=C:\\Plan\\App\r\n[Files]\r\n^Options.ini=~a\r\n#Keep.ini=~a\r\n"
                            "[Options]\r\n~u=1\r\n");
    MakeFolder("dest");
    WriteFileText("dest\\Options.ini", "the user's own\r\n");
    WriteFileText("dest\\Keep.ini", "the user's own\r\n");
    const struct {
        std::vector<std::string> args;
        // Without --existing the destination counts as empty, so ^ and # both copy; with
        // "--existing dest" the backup is 16 bytes, the size of "the user's own" plus CR LF, and #
        // keeps the old file.
        std::vector<std::string> lines;
    } cases[] = {
        {{"plan", "in.isu", "pkg"},
         {"copy Options.ini -> C:\\Plan\\App\\Options.ini (5 bytes; [Files] entry 1: ^Options.ini=~a)\n",
          "copy Keep.ini -> C:\\Plan\\App\\Keep.ini (5 bytes; [Files] entry 2: #Keep.ini=~a)\n",
          "no uninstall entry and no uninstall log (~u=1 in [Options])\n"}},
        {{"plan", "--files", "pkg", "in.isu"},
         {"copy Options.ini -> C:\\Plan\\App\\Options.ini (5 bytes; [Files] entry 1: ^Options.ini=~a)\n",
          "copy Keep.ini -> C:\\Plan\\App\\Keep.ini (5 bytes; [Files] entry 2: #Keep.ini=~a)\n"}},
        {{"plan", "--existing", "dest", "in.isu", "pkg"},
         {"back up C:\\Plan\\App\\Options.ini -> C:\\Plan\\App\\Options_backup_0.ini (16 bytes; [Files] entry 1: "
          "^Options.ini=~a)\n",
          "keep C:\\Plan\\App\\Keep.ini (there already; [Files] entry 2: #Keep.ini=~a)\n"}},
    };
    for (const auto& c : cases) {
        // The argument counts 3, 4 and 5 tell the rows apart.
        SCOPED_TRACE(c.args.size());
        std::string out, err;
        EXPECT_EQ(RunTool(c.args, &out, &err), 0) << out << err;
        for (const std::string& line : c.lines) EXPECT_TRUE(Has(out, line)) << line << "\n---\n" << out;
    }
    // plan reads dest but leaves it unchanged.
    EXPECT_EQ(ReadFileText("dest\\Options.ini"), "the user's own\r\n") << "the stand-in is a copy";
}

// Which files go is the machine's previous installation's to say: the plan names the step.
TEST(IsutoolPlan, DroppingUnshippedFilesIsNamed) {
    ScratchDir dir;
    MakeFolder("pkg");
    WriteFileText("pkg\\Plug.dll", "2\r\n");
    // The drop step is named only with ~d=1.
    const char drop[] = "drop every file the previous release installed and this one does not copy";
    for (bool on : {false, true}) {
        WriteFileText("in.isu", "[Paths]\r\n~a=C:\\Plan\\App\r\n[Files]\r\nPlug.dll=~a\r\n[Options]\r\n~u=1\r\n" +
                                    std::string(on ? "~d=1\r\n" : ""));
        std::string out, err;
        EXPECT_EQ(RunTool({"plan", "in.isu", "pkg"}, &out, &err), 0) << out << err;
        EXPECT_EQ(Has(out, drop), on) << out;
        // When named, it comes before the copy of Plug.dll.
        if (on) EXPECT_LT(out.find(drop), out.find("copy Plug.dll")) << out;
    }
}

TEST(IsutoolPlan, WrongCallsAndUnreadableInput) {
    ScratchDir dir;
    MakePlanPackage();
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"plan", "in.isu"}, "plan takes SCRIPT DIR, or --files DIR SCRIPT"},
        {{"plan", "--files", "pkg", "in.isu", "pkg"}, "plan takes SCRIPT DIR, or --files DIR SCRIPT"},
        {{"plan", "--files"}, "--files takes a folder"},
        {{"plan", "--existing"}, "--existing takes a folder"},
        {{"plan", "--fast", "in.isu", "pkg"}, "unknown option --fast"},
        {{"plan", "missing.isu", "pkg"}, "cannot read missing.isu"},
        {{"plan", "in.isu", "no-such-folder"}, "no-such-folder is not a folder"},
        {{"plan", "--existing", "in.isu", "in.isu", "pkg"}, "in.isu is not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        std::string out, err;
        EXPECT_EQ(RunTool(c.args, &out, &err), 2);
        EXPECT_TRUE(Has(err, c.says)) << err;
        EXPECT_EQ(out, "");
    }
}

namespace {

// A VST3 plug-in and its VST2 twin: ~k\VST3 for the one, ~v for the other.
const std::string kVst3Script =
    "[AppName]\r\n~n=Reverb\r\n~b=Morvel\r\n~u=Morvel Reverb\r\n[Paths]\r\n~a=~v\\~b\r\n~o=~c\r\n~t=~k\\VST3\r\n"
    "[Files]\r\nReverb.dll=~a\r\nReverb.vst3=~t\r\nVazararo.exe=~o\r\n";

TEST(IsutoolMode, CheckReportsTheModeAndWarnsAboutFoldersThatContradictIt) {
    ExpectFindings(kVst3Script + "[Options]\r\n~x=64\r\n", {});
    // The two added [Files] lines are 13 and 14, each naming a 32-bit folder while the script
    // installs in auto mode.
    ExpectFindings(kVst3Script + "Extra.dll=C:\\Program Files (x86)\\Morvel\r\nOld.dll=C:\\Windows\\SysWOW64\r\n"
                                 "[Options]\r\n~x=auto\r\n",
                   {{13, Severity::Warning, "names the 32-bit folder Program Files (x86), but the script installs in "
                                            "auto (~x=auto) mode"},
                    {14, Severity::Warning, "names the 32-bit folder SysWOW64"}});
    // Without the line the folders are the script's business, as always; ~k has no value then.
    ExpectFindings(kVst3Script + "Extra.dll=C:\\Program Files (x86)\\Morvel\r\n",
                   {{8, Severity::Error, "~k has a value only with an [Options] ~x line"}});
    ExpectFindings(kVst3Script + "[Options]\r\n~x=x64\r\n",
                   {{8, Severity::Error, "~k has a value only with an [Options] ~x line"},
                    {14, Severity::Error, "~x value \"x64\" is neither \"64\" nor \"auto\""}});

    // What check prints on stdout for no mode line, for ~x=64 and for ~x=Auto.
    const struct {
        const char* line;
        const char* report;
    } reports[] = {
        {"", ""},
        {"[Options]\r\n~x=64\r\n", "in.isu: install mode: 64-bit only (~x=64): 64-bit folders and registry view; "
                                   "refused on 32-bit Windows\n"},
        {"[Options]\r\n~x=Auto\r\n", "in.isu: install mode: auto (~x=auto): 64-bit folders and registry view on "
                                     "64-bit Windows, 32-bit ones elsewhere\n"},
    };
    // Each row builds a fresh script, with the mode line last; "Auto" is accepted and reported as
    // auto.
    for (const auto& c : reports) {
        ScratchDir dir;
        WriteFileText("in.isu", "[AppName]\r\n~n=Reverb\r\n" + kUninstaller + c.line);
        std::string out;
        EXPECT_EQ(RunTool({"check", "in.isu"}, &out), 0) << out;
        // With no mode line there is no report at all.
        EXPECT_EQ(out, c.report);
    }
}

// Setup completes such a destination with the Windows folder's drive; the
// author meant a folder of the look-ups, which need the ~u line.
TEST(CheckScript, WarnsAboutADestinationWithoutADrive) {
    const Severity W = Severity::Warning;
    // Rows with a drive letter, a share, ~w, or ~v or ~p after the line that gives them a value
    // draw no warning.
    const CheckCase cases[] = {
        {"~v without ~u", "[AppName]\r\n~b=B\r\n[Paths]\r\n~a=~v\\~b\r\n" + kUninstaller,
         {{4, W, "the destination \"~v\\~b\" names no drive (~p, ~v and ~c have values only after a ~u line"}}},
        {"~u after the destination", "[Paths]\r\n~a=~p\\B\r\n[AppName]\r\n~u=B\r\n" + kUninstaller,
         {{2, W, "names no drive (~p, ~v and ~c"}}},
        {"a path from the root", "[Paths]\r\n~a=\\Apps\\X\r\n" + kUninstaller,
         {{2, W, "the destination \"\\Apps\\X\" names no drive: Setup puts it on the drive of the Windows folder"}}},
        {"a base name alone", "[AppName]\r\n~b=B\r\n[Paths]\r\n~a=~b\r\n" + kUninstaller, {{4, W, "names no drive"}}},
        {"~v after ~u", "[AppName]\r\n~u=B\r\n[Paths]\r\n~a=~v\\B\r\n" + kUninstaller, {}},
        {"~p from the data folder line", "[AppName]\r\n~1=C:\r\n[Paths]\r\n~a=~p\\B\r\n" + kUninstaller, {}},
        {"the Windows folder", "[Paths]\r\n~a=~w\\B\r\n" + kUninstaller, {}},
        {"a drive", "[Paths]\r\n~a=D:\\B\r\n" + kUninstaller, {}},
        {"a share", "[Paths]\r\n~a=\\\\srv\\share\\B\r\n" + kUninstaller, {}},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectFindings(c.script, c.findings);
    }
}

// Just enough of a PE image for its machine and its characteristics.
std::string ImageFor(uint16_t machine, bool library = true) {
    // Only the DOS part with e_lfanew 0x40, the signature, the machine, 16 zero bytes and the
    // characteristics are written; the optional header is left as zeros.
    std::string image(0x40, '\0');
    image[0] = 'M';
    image[1] = 'Z';
    image[0x3c] = 0x40;
    image += std::string("PE\0\0", 4);
    image += static_cast<char>(machine & 0xff);
    image += static_cast<char>(machine >> 8);
    // 2 bytes of machine plus these 16 put Characteristics at offset 18 of the COFF header.
    image += std::string(16, '\0');
    // Little-endian 0x2002 with the DLL flag, or 0x0002 without it.
    image += library ? std::string("\x02\x20", 2) : std::string("\x02\x00", 2);
    // Zero padding after the COFF header.
    return image + std::string(64, '\0');
}

TEST(IsutoolMode, CheckWarnsAboutAnImageInTheOtherKindOfFolder) {
    const std::string x86 = ImageFor(0x014c), x64 = ImageFor(0x8664);
    const struct {
        const char* name;
        std::string options;
        std::string dll, vst3;
        std::vector<std::string> says;  // each a warning of its own
    } cases[] = {
        {"64-bit mode, 64-bit images", "[Options]\r\n~x=64\r\n", x64, x64, {}},
        {"64-bit mode, a 32-bit VST3", "[Options]\r\n~x=64\r\n", x64, x86,
         {"in.isu:11: warning: pkg\\Reverb.vst3 is a 32-bit (i386) library, but the line installs it into ~k\\VST3, "
          "a 64-bit folder on 64-bit Windows: a 64-bit host does not load it"}},
        {"auto mode, a 32-bit VST2 through ~a", "[Options]\r\n~x=auto\r\n", x86, x64,
         {"in.isu:10: warning: pkg\\Reverb.dll is a 32-bit (i386) library, but the line installs it into ~v\\~b"}},
        {"32-bit folders, a 64-bit VST2", "[Options]\r\n~z=0\r\n", x64, "not an image",
         {"in.isu:10: warning: pkg\\Reverb.dll is a 64-bit library, but the line installs it into ~v\\~b, a 32-bit "
          "folder on 64-bit Windows: a 32-bit host does not load it"}},
        {"32-bit folders, 32-bit images", "", x86, "text", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        MakeFolder("pkg");
        WriteFileText("pkg\\Reverb.dll", c.dll);
        WriteFileText("pkg\\Reverb.vst3", c.vst3);
        WriteFileText("pkg\\Vazararo.exe", ImageFor(0x014c, false));  // a program runs from either kind
        WriteFileText("in.isu", "[AppName]\r\n~n=Reverb\r\n~b=Morvel\r\n~u=Morvel Reverb\r\n[Paths]\r\n~a=~v\\~b\r\n"
                                "~o=~c\r\n[Files]\r\nVazararo.exe=~o\r\nReverb.dll=~a\r\nReverb.vst3=~k\\VST3\r\n" +
                                    c.options);
        std::string out;
        // The exit code is not checked, only the warnings.
        RunTool({"check", "--files", "pkg", "in.isu"}, &out);
        size_t count = 0;
        // Counts every "library, but" in the output, so an extra warning fails the row; a file
        // that is not an image draws none.
        for (size_t at = out.find("library, but"); at != std::string::npos; at = out.find("library, but", at + 1)) ++count;
        EXPECT_EQ(count, c.says.size()) << out;
        for (const std::string& says : c.says) EXPECT_NE(out.find(says), std::string::npos) << out;
    }
}

TEST(IsutoolMode, PlanShowsTheFoldersOfEachKindOfWindows) {
    ScratchDir dir;
    MakeFolder("pkg");
    // One-byte files are enough, since only the folders and the mode matter here.
    for (const char* name : {"Reverb.dll", "Reverb.vst3", "Vazararo.exe"}) WriteFileText(std::string("pkg\\") + name, "x");
    const struct {
        const char* name;
        const char* modeLine;
        const char* target;
        int code;
        std::vector<std::string> lines;
    } cases[] = {
        {"64-bit only on 64-bit Windows", "~x=64", "64", 0,
         {"target: 64-bit Windows, install mode 64-bit only (~x=64): 64-bit folders",
          "  ~a C:\\Program Files\\Vst\\Morvel\n", "  ~t C:\\Program Files\\Common Files\\VST3\n",
          "copy Reverb.vst3 -> C:\\Program Files\\Common Files\\VST3\\Reverb.vst3",
          "registry HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Morvel Reverb\n"}},
        {"64-bit only on 32-bit Windows", "~x=64", "32", 1,
         {"target: 32-bit Windows, install mode 64-bit only (~x=64): refused (exit code 5): This package is for "
          "64-bit Windows only"}},
        {"auto on 32-bit Windows", "~x=auto", "32", 0,
         {"  ~k C:\\Program Files\\Common Files\n",
          "copy Reverb.vst3 -> C:\\Program Files\\Common Files\\VST3\\Reverb.vst3"}},
        {"a legacy script on 64-bit Windows", "", "64", 1,
         {"target: 64-bit Windows, install mode 32-bit (no ~x line): 32-bit folders, the registry's WOW6432Node view",
          "  ~a C:\\Program Files (x86)\\Vst\\Morvel\n",
          "registry HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Morvel "
          "Reverb\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row appends its own [Options] line to kVst3Script.
        WriteFileText("in.isu", kVst3Script + "[Options]\r\n" + c.modeLine + "\r\n");
        std::string out, err;
#ifdef _WIN32
        // isutool.exe plans for the Windows it runs on: the suite's prefix is a 32-bit one.
        if (std::string(c.target) == "64") {
            EXPECT_EQ(RunTool({"plan", "--target", c.target, "in.isu", "pkg"}, &out, &err), 2);
            EXPECT_TRUE(Has(err, "which is not 64-bit Windows")) << err;
            continue;
        }
#endif
        // Exit 1 either for a refused install or for check errors, such as ~k without the mode
        // line.
        EXPECT_EQ(RunTool({"plan", "--target", c.target, "in.isu", "pkg"}, &out, &err), c.code) << out << err;
        for (const std::string& line : c.lines) EXPECT_TRUE(Has(out, line)) << line << "\n---\n" << out;
        // A plan with check errors (~k without the line) still shows what the install would do.
        if (Has(out, "refused (exit code 5)")) EXPECT_FALSE(Has(out, "copy ")) << "a refused plan installs nothing";
    }
    std::string out, err;
    // --target accepts only 32 or 64; any other value is exit 2.
    EXPECT_EQ(RunTool({"plan", "--target", "128", "in.isu", "pkg"}, &out, &err), 2);
    EXPECT_TRUE(Has(err, "--target takes 32 or 64")) << err;
}

}  // namespace
