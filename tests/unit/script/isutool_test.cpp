#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "script/locate.h"
#include "tests/unit/script/reference_marker_search.h"
#include "scratch_folder.h"
#include "tools/isutool/check.h"
#include "tools/isutool/cli.h"

namespace {

struct CheckCase {
    const char* name;
    std::string script;
    int line;          // 0: no finding expected
    Severity severity;
    const char* says;  // part of the message
};

TEST(CheckScript, FlagsWhatTheInterpreterSkipsOrMisreads) {
    std::string many = "[Files]\r\n";
    for (int i = 0; i < 52; ++i) many += "f" + std::to_string(i) + "=~a\r\n";
    const CheckCase cases[] = {
        {"clean", "[AppName]\r\n~n=App ; name\r\n;=====\r\n\r\n[Options]\r\n~z=1\r\n[0]\r\nHi; there\r\n", 0,
         Severity::Error, ""},
        {"first character", "[Files]\r\n.hidden=~a\r\n", 2, Severity::Error, "first character '.'"},
        {"no equals", "[AppName]\r\n~n App\r\n", 2, Severity::Error, "no \"=\""},
        {"equals first", "[AppName]\r\n~n=x\r\n[Files]\r\n=~a\r\n", 4, Severity::Error, "begins with \"=\""},
        {"equals last", "[AppName]\r\n~n=\r\n", 2, Severity::Error, "nothing follows"},
        {"unknown section", "[Extras]\r\n~n=x\r\n", 1, Severity::Error, "section letter 'E'"},
        {"unknown key", "[SpecialIcons]\r\n~q=1\r\n", 2, Severity::Error, "\"~q\" is not known in [SpecialIcons]"},
        {"value cut at semicolon", "[AppName]\r\n~n=Rock;Roll\r\n", 2, Severity::Warning, "\"Rock\" is read"},
        {"option 01", "[Options]\r\n~u=01\r\n", 2, Severity::Error, "\"01\" is not exactly \"1\""},
        {"52nd entry", many, 53, Severity::Error, "more than 51 entries in [Files]"},
        {"sections after the text", "[0]\r\nHello\r\n[Files]\r\n*.*=~a\r\n", 3, Severity::Error, "put \"[0]\" last"},
        {"LF-only", "[AppName]\n~n=App\n", 1, Severity::Error, "line feed without carriage return"},
        {"u before b", "[AppName]\r\n~u=App\r\n~b=Base\r\n", 3, Severity::Error, "~b comes after ~u (line 2)"},
        {"1 after u", "[AppName]\r\n~b=B\r\n~u=App\r\n~1=C:\r\n", 4, Severity::Warning, "replaces the ~p"},
        {"unknown reference", "[Paths]\r\n~a=~k\\x\r\n", 2, Severity::Error, "~k names no variable"},
        {"before the first header", "~n=App\r\n[AppName]\r\n", 1, Severity::Error, "before the first section"},
        {"text after Ctrl-Z", "[AppName]\r\n~n=App\r\n\x1a[Files]\r\n", 2, Severity::Warning, "the 9 bytes after it"},
        {"Ctrl-Z at the very end", "[AppName]\r\n~n=App\r\n\x1a", 0, Severity::Error, ""},
        {"long key", "[AppName]\r\n~name=App\r\n", 2, Severity::Warning, "read as ~n"},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Finding> findings = CheckScript(c.script);
        if (c.line == 0) {
            EXPECT_TRUE(findings.empty()) << findings[0].message;
            continue;
        }
        ASSERT_EQ(findings.size(), 1u) << findings[0].message;
        EXPECT_EQ(findings[0].line, c.line);
        EXPECT_EQ(findings[0].severity, c.severity);
        EXPECT_NE(findings[0].message.find(c.says), std::string::npos) << findings[0].message;
    }
}

int RunTool(std::vector<std::string> args, std::string* out = nullptr, std::string* err = nullptr) {
    std::ostringstream o, e;
    int code = IsutoolMain(args, o, e);
    if (out) *out = o.str();
    if (err) *err = e.str();
    return code;
}

TEST(Isutool, CheckPrintsFileAndLineAndSetsTheExitCode) {
    ScratchDir dir;
    WriteFileText("in.isu", "[AppName]\r\n~n=App\r\n[Options]\r\n~z=yes\r\n");
    std::string out;
    EXPECT_EQ(RunTool({"check", "in.isu"}, &out), 1);
    EXPECT_EQ(out, "in.isu:4: error: option value \"yes\" is not exactly \"1\"; the option stays off\n");
    WriteFileText("in.isu", "[AppName]\r\n~n=App\r\n");
    EXPECT_EQ(RunTool({"check", "in.isu"}, &out), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(RunTool({"check", "missing.isu"}), 2);
    EXPECT_EQ(RunTool({}), 2);
    EXPECT_EQ(RunTool({"check"}), 2);
    EXPECT_EQ(RunTool({"frobnicate", "x"}), 2);
    EXPECT_EQ(RunTool({"pack", "--fast", "a", "b", "c"}), 2);
    EXPECT_EQ(RunTool({"--help"}, &out), 0);
    EXPECT_NE(out.find("pack"), std::string::npos);
}

TEST(Isutool, PackWritesAnInstallerWhoseScriptTheInstallerFinds) {
    ScratchDir dir;
    const std::string script = "[AppName]\r\n~n=App\r\n[Files]\r\n*.*=~a\r\n";
    WriteFileText("image.bin", std::string("MZ\0\x90 image -", 12));
    WriteFileText("in.isu", script);
    ASSERT_EQ(RunTool({"pack", "image.bin", "in.isu", "packed.exe"}), 0);
    EXPECT_FALSE(FileExists("packed.exe.tmp"));
    ASSERT_TRUE(ExtractAppendedScript("packed.exe", "out.isu"));
    EXPECT_EQ(ReadFileText("out.isu"), script);
}

TEST(Isutool, PackRefusesAndCreatesNothing) {
    const std::string marker = ScriptMarker();
    struct Case {
        const char* name;
        std::string image;
        std::string script;
        bool force;
        const char* says;
    } cases[] = {
        {"image holds the marker", "MZ" + marker + "old", "[AppName]\r\n~n=A\r\n", false, "already contains"},
        {"even with --force", "MZ" + marker + "old", "[AppName]\r\n~n=A\r\n", true, "already contains"},
        {"image ends with =", "MZ=", "[AppName]\r\n~n=A\r\n", false, "would not find"},
        {"image ends inside a marker", "MZ==--Setup.isu==", "[AppName]\r\n~n=A\r\n", false, "would not find"},
        {"script errors", "MZ", "[AppName]\r\n~n=A\r\n[Options]\r\n~z=01\r\n", false, "has errors"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        WriteFileText("image.bin", c.image);
        WriteFileText("in.isu", c.script);
        std::string err;
        std::vector<std::string> args = {"pack", "image.bin", "in.isu", "packed.exe"};
        if (c.force) args.insert(args.begin() + 1, "--force");
        EXPECT_EQ(RunTool(args, nullptr, &err), 1);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_FALSE(FileExists("packed.exe"));
        EXPECT_FALSE(FileExists("packed.exe.tmp"));
    }
}

TEST(Isutool, ForcePacksAScriptWithErrors) {
    ScratchDir dir;
    WriteFileText("image.bin", "MZ");
    WriteFileText("in.isu", "[Options]\r\n~z=01\r\n");
    EXPECT_EQ(RunTool({"pack", "--force", "image.bin", "in.isu", "packed.exe"}), 0);
    EXPECT_EQ(ReadFileText("packed.exe"), "MZ" + ScriptMarker() + "[Options]\r\n~z=01\r\n");
}

}  // namespace
