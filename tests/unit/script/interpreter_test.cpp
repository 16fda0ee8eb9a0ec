/*
 * Runs script texts through the interpreter and checks what they leave in SetupScript,
 * SetupVariables and PathLogValues. The tests cover how headers pick a section and how key=value
 * lines are split and trimmed. They also cover the option, file, icon and welcome-text rules, how
 * NUL, bare LF and Ctrl-Z end text, and the table limits. The startup pass reads the script first;
 * the install pass then rebuilds the tables with the folders the wizard changed and must reuse the
 * text startup read. Further tests cover script-file choice with error boxes collected in a static
 * string, and encoding detection before interpreting.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "script/locate.h"
#include "support/error_box.h"
#include "support/registry.h"
#include "scratch_folder.h"
#include "tests/unit/script/script_fixture.h"

namespace {

using Interpreter = ScriptTest;

TEST_F(Interpreter, SectionIsChosenByTheFirstLetterAfterTheBracket) {
    // Each header's first letter after "[" is F or f, so each one opens [Files]. A missing "]",
    // leading blanks and a trailing comment make no difference.
    const char* headers[] = {"[Files]", "[files]", "[F]", "[Foobar]", "[fx", "  [Files] ; comment"};
    for (const char* header : headers) {
        SCOPED_TRACE(header);
        InterpretBytes(ScriptPass::StartupPass, std::string(header) + "\r\n*.*=~a\r\n");
        // Exactly one entry each time shows that each call counts its table from zero rather than
        // adding to the last call's count.
        EXPECT_EQ(SetupScript.FileCount, 1);
    }
    // An unknown letter opens a section whose lines are all ignored, and so
    // are the lines before the first header.
    InterpretBytes(ScriptPass::StartupPass, "*.*=~a\r\n[Files]\r\n[X]\r\n*.*=~a\r\n");
    EXPECT_EQ(SetupScript.FileCount, 0);
}

// From the rows: the key letter is the second character and its case does not matter. Any letter
// may stand first, but "_", ".", "-", ";" or a byte above 127 skips the line. Text between the key
// letter and the first "=" is ignored, and only that first "=" splits, so "a=b" stays whole.
// Blanks around the key and value are trimmed, and ";" ends the value. A line without "=" is
// skipped.
TEST_F(Interpreter, KeyValueLinesFollowTheLineRules) {
    struct Case {
        const char* line;
        const char* name;  // ~n afterwards; "" when the line is skipped
    } cases[] = {
        {"~n=App", "App"},
        {"~N=Upper", "Upper"},
        {"Xn=first char not tested", "first char not tested"},
        {"  ~n  =  Trimmed \t ", "Trimmed"},
        {"~n=Cut here;rest", "Cut here"},
        {"~n=Blank then comment    ; note", "Blank then comment"},
        {"~n=a=b", "a=b"},
        {"~n=", ""},
        {"=~n", ""},
        {"~n App", ""},
        {"_n=underscore", ""},
        {".n=dot", ""},
        {"-n=hyphen", ""},
        {"\xe9n=high byte", ""},
        {"n=", ""},
        {";~n=commented", ""},
        {"~nname=long key", "long key"},
        {"n=one-letter key", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // ~n is reset, so a skipped line shows as "".
        SetupVariables.n = Text();
        InterpretBytes(ScriptPass::StartupPass, std::string("[AppName]\r\n") + c.line + "\r\n");
        EXPECT_EQ(SetupVariables.n, c.name);
    }
}

TEST_F(Interpreter, OptionsAreOnOnlyForExactlyOne) {
    struct Case {
        const char* value;
        bool on;
    } cases[] = {{"1", true}, {"1   ", true}, {"1 ; comment", true}, {"01", false}, {"0", false},
                 {"yes", false}, {"11", false}, {"1.0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The script is reset so each row starts with all three options off.
        SetupScript = SetupScriptRecord();
        // ~z, ~f and ~u each get the same value. Only "1" after trimming and removing a comment
        // turns them on, so "01", "11" and "1.0" stay off.
        InterpretBytes(ScriptPass::StartupPass, std::string("[Options]\r\n~z=") + c.value + "\r\n~f=" + c.value +
                                                    "\r\n~u=" + c.value + "\r\n");
        EXPECT_EQ(SetupScript.NoShortcuts, c.on);
        EXPECT_EQ(SetupScript.SkipDestination, c.on);
        EXPECT_EQ(SetupScript.NoUninstallInfo, c.on);
    }
}

// The rollback asks for the safe behaviour with anything but "0"; the last line wins.
TEST_F(Interpreter, RollbackIsOffOnlyForZero) {
    // Only "0" turns rollback off, so "00" and "01" leave it on. With two ~r lines the later one
    // decides. The last row has no ~r line and shows that rollback is off without one.
    struct Case {
        const char* lines;
        bool on;
    } cases[] = {{"~r=1", true},          {"~r=0", false},          {"~r=0 ; off", false}, {"~r=yes", true},
                 {"~r=2", true},          {"~r=true", true},        {"~r=01", true},       {"~r=00", true},
                 {"~r=1\r\n~r=0", false}, {"~r=0\r\n~r=yes", true}, {"~z=1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        SetupScript = SetupScriptRecord();
        InterpretBytes(ScriptPass::StartupPass, std::string("[Options]\r\n") + c.lines + "\r\n");
        EXPECT_EQ(SetupScript.Rollback, c.on);
    }
}

TEST_F(Interpreter, LaunchModeAndExtraLogValue) {
    SetupVariables.w = "C:\\Windows\\";
    // ~y keeps the first letter, 'B' for "Both". The ~l value is expanded. ~w already ends in "\",
    // and the "\" after it is not doubled, so the result is "C:\Windows\x.ini".
    InterpretBytes(ScriptPass::StartupPass, "[Options]\r\n~y=Both\r\n~l=~w\\x.ini\r\n");
    EXPECT_EQ(SetupScript.LaunchMode, 'B');
    EXPECT_EQ(SetupScript.ExtraLogValue, "C:\\Windows\\x.ini");
}

// Texts for the list of installed programs, kept as written; any header
// beginning with V opens the section, and its other keys are ignored.
TEST_F(Interpreter, VersionSectionKeepsItsTextsAsWritten) {
    // ~V and ~v both set the display version. "~b" stays unexpanded, and ~n in this section does
    // not touch the ~n variable.
    InterpretBytes(ScriptPass::StartupPass,
                   "[Version]\r\n~V=1.2 ~b\r\n~p=Morvel Audio\r\n~h=https://example.invalid/x\r\n~n=Other\r\n");
    EXPECT_EQ(SetupScript.Version.DisplayVersion, "1.2 ~b");
    EXPECT_EQ(SetupScript.Version.Publisher, "Morvel Audio");
    EXPECT_EQ(SetupScript.Version.AboutUrl, "https://example.invalid/x");
    EXPECT_EQ(SetupVariables.n, "");
    InterpretBytes(ScriptPass::StartupPass, "[v]\r\n~v=2.0\r\n");
    EXPECT_EQ(SetupScript.Version.DisplayVersion, "2.0");
}

TEST_F(Interpreter, FileEntries) {
    SetupVariables.a = "C:\\Dest";
    InterpretBytes(ScriptPass::StartupPass,
                   "[Files]\r\n"
                   "*.*=~a\r\n"
                   "#readme.txt=~A\\doc\r\n"
                   "!sub\\lib.dll=C:\\Fixed\r\n"
                   "^noext=~e\r\n"
                   "_skipped=~a\r\n"
                   ".hidden=~a\r\n");
    // "_skipped" and ".hidden" are dropped by the same first-character rule as key=value lines,
    // leaving four entries.
    ASSERT_EQ(SetupScript.FileCount, 4);
    // Rows per entry: the copy flag (' ' when none is given), the letter after "~" in the
    // destination (':' for "C:\Fixed", its second character, and 'a' for "~A"), the expanded
    // folder, and the source name split at its last dot. A subfolder stays in the base part, and a
    // name without a dot gets an empty extension.
    struct Expected {
        char flag, letter;
        const char *folder, *base, *ext;
    } expected[] = {
        {' ', 'a', "C:\\Dest", "*", ".*"},
        {'#', 'a', "C:\\Dest\\doc", "readme", ".txt"},
        {'!', ':', "C:\\Fixed", "sub\\lib", ".dll"},
        {'^', 'e', "C:\\Dest", "noext", ""},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const FileEntry& e = SetupScript.FileTable[i];
        EXPECT_EQ(e.CopyFlag, expected[i].flag);
        EXPECT_EQ(e.DestLetter, expected[i].letter);
        EXPECT_EQ(e.DestFolder, expected[i].folder);
        EXPECT_EQ(e.SourceBase, expected[i].base);
        EXPECT_EQ(e.SourceExt, expected[i].ext);
    }
}

TEST_F(Interpreter, GroupIconsSplitAtArrowsAfterExpansion) {
    SetupVariables.a = "C:\\App";
    SetupVariables.n = "Folder>Target";  // a ">" that comes from a variable
    InterpretBytes(ScriptPass::StartupPass,
                   "[GroupIcons]\r\n"
                   "Readme=Group\r\n"
                   "!Program=Group>~a\\app.exe\r\n"
                   "Run=Group>~a\\app.exe>-x > y>z\r\n"
                   "Odd=~n\r\n");
    // The value is split at ">" after variable expansion. The first part is the folder and the
    // second the target; everything after the second ">", further ">" included, becomes the
    // arguments. "Odd=~n" splits because its ">" came from ~n.
    ASSERT_EQ(SetupScript.GroupIconCount, 4);
    struct Expected {
        char flag;
        const char *name, *folder, *target, *arguments;
    } expected[] = {
        {' ', "Readme", "Group", "", ""},
        {'!', "Program", "Group", "C:\\App\\app.exe", ""},
        {' ', "Run", "Group", "C:\\App\\app.exe", "-x > y>z"},
        {' ', "Odd", "Folder", "Target", ""},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const GroupIconEntry& e = SetupScript.GroupIconTable[i];
        EXPECT_EQ(e.IconFlag, expected[i].flag);
        EXPECT_EQ(e.LinkName, expected[i].name);
        EXPECT_EQ(e.LinkFolder, expected[i].folder);
        EXPECT_EQ(e.LinkTarget, expected[i].target);
        EXPECT_EQ(e.LinkArguments, expected[i].arguments);
    }
}

TEST_F(Interpreter, SpecialIconsAreMarkedInUpperCase) {
    InterpretBytes(ScriptPass::StartupPass, "[SpecialIcons]\r\n~s=h\r\n~d=1\r\n~m=0\r\n~R=hidden\r\n~x=1\r\n");
    // The four marks are compared as one string. Each known key stores its value's first character
    // in upper case ("h" gives 'H', "hidden" gives 'H', "1" and "0" stay). ~x has no mark.
    EXPECT_EQ(std::string(SetupScript.SpecialIconMarks, kSpecialIconCount), "H10H");
}

TEST_F(Interpreter, WelcomeTextEndsOnlyAtAOneCharacterHeader) {
    // [0] takes each following line verbatim with its CRLF, semicolons, blank lines and
    // indentation included, until a one-character header. "[1]" ends it. Lines under [1] are
    // ignored, and the [Options] after it is read again.
    InterpretBytes(ScriptPass::StartupPass,
                   "[0]\r\n"
                   "Welcome; with a semicolon\r\n"
                   "\r\n"
                   "  indented  \r\n"
                   "[1]\r\n"
                   "~z=1\r\n"
                   "[Options]\r\n"
                   "~u=1\r\n");
    EXPECT_EQ(SetupScript.WelcomeText, "Welcome; with a semicolon\r\n\r\n  indented  \r\n");
    EXPECT_FALSE(SetupScript.NoShortcuts);  // in section "1", ignored
    EXPECT_TRUE(SetupScript.NoUninstallInfo);

    SetupScript = SetupScriptRecord();
    // "[Options]" is no one-character header, so it and "~z=1" become welcome text and the option
    // stays off.
    InterpretBytes(ScriptPass::StartupPass, "[0]\r\nHello\r\n[Options]\r\n~z=1\r\n");
    EXPECT_EQ(SetupScript.WelcomeText, "Hello\r\n[Options]\r\n~z=1\r\n");
    EXPECT_FALSE(SetupScript.NoShortcuts);
}

// Every system call that takes a value stops at a NUL byte; so does the line.
TEST_F(Interpreter, ANulByteEndsTheTextOfItsLine) {
    using namespace std::string_literals;
    // The "s" suffix keeps the embedded NUL bytes in the std::string, which a plain literal would
    // end at. Each line's text stops at its NUL. "[\0Options]" leaves "[" alone, which opens no
    // section, so "*.ini" still counts as a [Files] line. In the welcome text, "\0gone" becomes an
    // empty line and "[1\0]" the text "[1", which does not end it.
    InterpretBytes(ScriptPass::StartupPass,
                   "[AppName]\r\n~n=App\0Hidden\r\n~b=\0Base\r\n~h=Foot\0\r\n"
                   "[Paths]\r\n~a=C:\\Dest\r\n~o=~a\0\\elsewhere\r\n"
                   "[Files]\r\n*.txt=~a\0\\hidden\r\n"
                   "[\0Options]\r\n*.ini=~a\r\n"
                   "[0]\r\nHello\0World\r\n\0gone\r\nlast\r\n[1\0]\r\nstill text\r\n"s);
    EXPECT_EQ(SetupVariables.n, "App");
    EXPECT_EQ(SetupVariables.b, "");  // "~b=" alone is no key=value line
    EXPECT_EQ(SetupScript.FooterText, "Foot");
    EXPECT_EQ(SetupVariables.o, "C:\\Dest");
    ASSERT_EQ(SetupScript.FileCount, 2);  // "[" alone opens no section
    EXPECT_EQ(SetupScript.FileTable[0].DestFolder, "C:\\Dest");
    EXPECT_EQ(SetupScript.WelcomeText, "Hello\r\n\r\nlast\r\n[1\r\nstill text\r\n");
}

TEST_F(Interpreter, LfOnlyFileIsOneIgnoredLine) {
    // The rows check that with LF alone nothing is read: no key, no file entry and no welcome
    // text.
    InterpretBytes(ScriptPass::StartupPass, "[AppName]\n~n=App\n[Files]\n*.*=~a\n[0]\nHello\n");
    EXPECT_EQ(SetupVariables.n, "");
    EXPECT_EQ(SetupScript.FileCount, 0);
    EXPECT_EQ(SetupScript.WelcomeText, "");
}

TEST_F(Interpreter, CtrlZEndsTheScript) {
    // 0x1A ends the script, so the ~b line after it is never read.
    InterpretBytes(ScriptPass::StartupPass, "[AppName]\r\n~n=App\r\n\x1a~b=Base\r\n");
    EXPECT_EQ(SetupVariables.n, "App");
    EXPECT_EQ(SetupVariables.b, "");
}

TEST_F(Interpreter, EntriesBeyondTheTableAreDroppedAndCounted) {
    std::string script = "[Files]\r\n";
    // The loops write 53 file lines and 52 icon lines, against tables that hold 51 each. The first
    // 51 lines are kept in order, so row 50 is "f50". The rest are counted: 2 files and 1 icon.
    for (int i = 0; i < 53; ++i) script += "f" + std::to_string(i) + ".txt=~a\r\n";
    script += "[GroupIcons]\r\n";
    for (int i = 0; i < 52; ++i) script += "Icon" + std::to_string(i) + "=Group\r\n";
    InterpretBytes(ScriptPass::StartupPass, script);
    EXPECT_EQ(SetupScript.FileCount, 51);
    EXPECT_EQ(SetupScript.FilesDropped, 2);
    EXPECT_EQ(SetupScript.FileTable[50].SourceBase, "f50");
    EXPECT_EQ(SetupScript.GroupIconCount, 51);
    EXPECT_EQ(SetupScript.GroupIconsDropped, 1);

    // The next pass counts afresh.
    InterpretBytes(ScriptPass::InstallPass, "[Files]\r\n*.*=~a\r\n");
    EXPECT_EQ(SetupScript.FileCount, 1);
    EXPECT_EQ(SetupScript.FilesDropped, 0);
    EXPECT_EQ(SetupScript.GroupIconsDropped, 0);
}

TEST_F(Interpreter, InstallPassRebuildsTablesWithTheChosenFolders) {
    const std::string script =
        "[AppName]\r\n~n=App\r\n"
        "[Paths]\r\n~a=C:\\Default\r\n~i=Default Group\r\n~o=~a\\uninst\r\n"
        "[Files]\r\n*.*=~a\r\n"
        "[GroupIcons]\r\nProgram=~i>~a\\app.exe\r\n"
        "[0]\r\nWelcome\r\n";
    InterpretBytes(ScriptPass::StartupPass, script);
    EXPECT_EQ(SetupScript.FileTable[0].DestFolder, "C:\\Default");
    EXPECT_EQ(SetupVariables.o, "C:\\Default\\uninst");

    // The wizard changes the folders; the slot of the shortcut keeps nothing of
    // the first pass when the second pass's value has fewer parts.
    SetupVariables.a = "D:\\Chosen";
    SetupVariables.i = "Chosen Group";
    InterpretBytes(ScriptPass::InstallPass,
                   "[AppName]\r\n~n=App\r\n"
                   "[Paths]\r\n~a=C:\\Default\r\n~i=Default Group\r\n~o=~a\\uninst\r\n"
                   "[Files]\r\n*.*=~a\r\n"
                   "[GroupIcons]\r\nProgram=~i\r\n"
                   "[0]\r\nWelcome\r\n");
    EXPECT_EQ(SetupScript.FileCount, 1);
    EXPECT_EQ(SetupScript.FileTable[0].DestFolder, "D:\\Chosen");
    EXPECT_EQ(SetupScript.GroupIconTable[0].LinkFolder, "Chosen Group");
    EXPECT_EQ(SetupScript.GroupIconTable[0].LinkTarget, "");
    EXPECT_EQ(SetupScript.WelcomeText, "Welcome\r\n");  // not appended again
    // PathLogValues holds ~a and ~i as chosen but ~o as written. SetupVariables.o is expanded with
    // the chosen ~a.
    EXPECT_EQ(PathLogValues.a, "D:\\Chosen");
    EXPECT_EQ(PathLogValues.i, "Chosen Group");
    EXPECT_EQ(PathLogValues.o, "~a\\uninst");
    EXPECT_EQ(SetupVariables.o, "D:\\Chosen\\uninst");  // ~o=~a follows the chosen destination
}

// The whole pass from the file: file choice, reading, and the Programs folder.
class InterpretScriptFile : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        // The captureless lambda can reach only static members, hence the static string. Each
        // error box text is appended with no separator.
        ErrorBoxHook = [](const ErrorBoxKind&, const Text& text) { errors += std::string(text.view()); };
        // The string is static, so it outlives each test and must be cleared here.
        errors.clear();
        LocateScriptIn(nullptr);
    }
    // The hook is removed so later tests no longer append to errors.
    void TearDown() override { ErrorBoxHook = nullptr; }
    static std::string errors;
};
std::string InterpretScriptFile::errors;

TEST_F(InterpretScriptFile, SetupIsuWinsInBothPasses) {
    ScratchDir dir;
    WriteFileText("Setup.isu", "[AppName]\r\n~n=FromSetup\r\n");
    WriteFileText("Install.isu", "[AppName]\r\n~n=FromInstall\r\n");
    // With both files present, both passes read Setup.isu. The install pass also sets ~g to the
    // Programs special folder.
    InterpretScript(ScriptPass::StartupPass);
    EXPECT_EQ(SetupVariables.n, "FromSetup");
    SetupVariables.n = Text();
    InterpretScript(ScriptPass::InstallPass);
    EXPECT_EQ(SetupVariables.n, "FromSetup");
    EXPECT_EQ(SetupVariables.g, SpecialFolderPath(kCsidlPrograms));
    EXPECT_EQ(errors, "");
}

TEST_F(InterpretScriptFile, LeftoverInstallIsuIsRead) {
    ScratchDir dir;
    WriteFileText("Install.isu", "[AppName]\r\n~n=Leftover\r\n");
    InterpretScript(ScriptPass::StartupPass);
    EXPECT_EQ(SetupVariables.n, "Leftover");
}

// A second copy started from the same folder rewrites "Install.isu" and
// deletes it as it ends; the first copy's install pass is not misled by that.
TEST_F(InterpretScriptFile, InstallPassReadsTheTextStartupRead) {
    const char* const script = "[AppName]\r\n~n=App\r\n[Paths]\r\n~a=C:\\Default\r\n[Files]\r\n*.*=~a\r\n";
    struct Case {
        const char* name;
        const char* fileAfterStartup;  // nullptr: deleted
    } cases[] = {
        {"deleted", nullptr},
        {"rewritten by another package", "[AppName]\r\n~n=Other\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        errors.clear();
        WriteFileText("Install.isu", script);
        InterpretScript(ScriptPass::StartupPass);
        ASSERT_EQ(SetupScript.FileTable[0].DestFolder, "C:\\Default");
        if (c.fileAfterStartup)
            WriteFileText("Install.isu", c.fileAfterStartup);
        else
            std::remove("Install.isu");
        // This is the folder the wizard would choose. It must reach both the file entry and
        // PathLogValues.
        SetupVariables.a = "D:\\Chosen";
        InterpretScript(ScriptPass::InstallPass);
        EXPECT_EQ(errors, "");
        EXPECT_EQ(SetupVariables.n, "App");
        ASSERT_EQ(SetupScript.FileCount, 1);
        EXPECT_EQ(SetupScript.FileTable[0].DestFolder, "D:\\Chosen");
        EXPECT_EQ(PathLogValues.a, "D:\\Chosen");
    }
}

TEST_F(InterpretScriptFile, WithoutAScriptAtStartupEachPassReportsIt) {
    ScratchDir dir;
    InterpretScript(ScriptPass::StartupPass);
    // With no script at startup, each pass reports it. Setup.isu written later is not read by the
    // install pass, which leaves the file table empty.
    EXPECT_EQ(errors, "Missing Setup ISU file");
    WriteFileText("Setup.isu", "[Files]\r\n*.*=~a\r\n");
    InterpretScript(ScriptPass::InstallPass);
    EXPECT_EQ(errors, "Missing Setup ISU fileMissing Setup ISU file");
    EXPECT_EQ(SetupScript.FileCount, 0);
}

TEST_F(InterpretScriptFile, EmptyFileLeavesEverythingEmpty) {
    ScratchDir dir;
    WriteFileText("Setup.isu", "");
    InterpretScript(ScriptPass::StartupPass);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(SetupScript.FileCount, 0);
    EXPECT_EQ(SetupVariables.n, "");
    // An empty script raises no error and leaves LaunchMode at '0'.
    EXPECT_EQ(SetupScript.LaunchMode, '0');
}

}  // namespace

namespace {

// Reads a script file's bytes the way start-up does: encoding first.
void InterpretFileBytes(const std::string& bytes) {
    // ScriptLinesText decodes the bytes first, turning a legacy code page into UTF-8. The startup
    // pass then reads the result.
    Text text = ScriptLinesText(Text(bytes.data(), bytes.size()));
    InterpretBytes(ScriptPass::StartupPass, std::string(text.view()));
}

TEST_F(Interpreter, Utf8ScriptsReadTheirOwnLines) {
    // From the rows: a byte-order mark or UTF-8 text gives TextEncoding::Utf8. There, a name
    // beginning with a Cyrillic or CJK letter is a valid icon line, while one beginning with "«"
    // is not. Legacy text keeps the rule that a line whose first byte is above 127 is skipped. The
    // two-byte "[\xC4" header stays too short, so it does not open a section and ~a still falls
    // under [Paths].
    const std::string bom = "\xEF\xBB\xBF";
    const std::string studio = "C:\\\xD0\xA1\xD1\x82\xD1\x83\xD0\xB4\xD0\xB8\xD1\x8F";  // C:\Студия
    const std::string reverb = "\xD0\xA0\xD0\xB5\xD0\xB2\xD1\x91\xD1\x80\xD0\xB1";    // Ревёрб
    struct Case {
        const char* name;
        std::string script;
        std::string destination;  // ~a afterwards
        std::string linkName;     // the first group icon's name, "" when none
        TextEncoding encoding;
    } cases[] = {
        {"a byte-order mark before the first header", bom + "[Paths]\r\n~a=" + studio + "\r\n", studio, "",
         TextEncoding::Utf8},
        {"a shortcut name in Cyrillic", "[GroupIcons]\r\n" + reverb + "=Studio>~a\\r.exe\r\n", "", reverb,
         TextEncoding::Utf8},
        {"a file name in CJK", "[GroupIcons]\r\n\xE9\x9F\xB3\xE9\x9F\xBF.txt=S>x\r\n", "",
         "\xE9\x9F\xB3\xE9\x9F\xBF.txt", TextEncoding::Utf8},
        {"a guillemet is no letter", "[GroupIcons]\r\n\xC2\xAB" "R\xC2\xBB=S>x\r\n", "", "", TextEncoding::Utf8},
        // The same "Ü" line in the Western code page keeps the old rule.
        {"a legacy line beginning with a byte above 127", "[GroupIcons]\r\n\xDC" "bung=S>x\r\n", "", "",
         TextEncoding::Legacy},
        {"a legacy value becomes UTF-8", "[Paths]\r\n~a=C:\\M\xFCller\\Stra\xDF" "e\r\n",
         "C:\\M\xC3\xBCller\\Stra\xC3\x9F" "e", "", TextEncoding::Legacy},
        {"a two-character header in the legacy code page stays too short", "[Paths]\r\n[\xC4\r\n~a=X\\Y\r\n", "X\\Y",
         "", TextEncoding::Legacy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Calling the fixture's SetUp again gives each case the state a fresh test starts from.
        SetUp();
        InterpretFileBytes(c.script);
        EXPECT_EQ(c.encoding, SetupScript.ScriptEncoding);
        EXPECT_EQ(c.destination, std::string(SetupVariables.a.view()));
        // Compares against "" when the script produced no icon entry.
        EXPECT_EQ(c.linkName, SetupScript.GroupIconCount ? std::string(SetupScript.GroupIconTable[0].LinkName.view())
                                                           : std::string());
    }
}

}  // namespace
