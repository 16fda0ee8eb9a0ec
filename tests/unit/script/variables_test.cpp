#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "script/setup_variables.h"
#include "support/registry.h"
#include "tests/unit/script/script_fixture.h"

namespace {

using Expansion = ScriptTest;

TEST_F(Expansion, ReplacesReferencesAndDropsOneBackslashAfterEach) {
    SetupVariablesRecord& v = SetupVariables;
    v.a = "C:\\Dest";
    v.b = "Base";
    v.p = "C:\\Progs";
    v.v = "C:\\VST\\";
    v.w = "C:\\WINDOWS\\";
    v.n = "Has ~b inside";
    struct Case {
        const char* text;
        const char* expanded;
    } cases[] = {
        {"~v\\~b", "C:\\VST\\Base"},           // ~v ends in "\": still one between
        {"~a\\~b", "C:\\Dest\\Base"},
        {"~w", "C:\\WINDOWS"},
        {"~W\\sys", "C:\\WINDOWS\\sys"},       // upper-case letter
        {"~e", "C:\\Dest"},                    // ~e reads ~a
        {"C:\\PROGRA~1\\x", "C:\\PROGRAC:\\Progs\\x"},  // a short name's ~1 reads ~p
        {"~~b", "b"},                          // a doubled "~" gives nothing for the pair
        {"abc~", "abc"},                       // a trailing "~" is dropped
        {"~", ""},
        {"x\\~q", "x"},                        // no variable: still removes the "\"
        {"~x\\y", "\\y"},
        {"~n", "Has ~b inside"},               // values are not expanded again
        {"~c\\~b", "\\Base"},                  // empty ~c
        {"no references", "no references"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ExpandVariables(c.text), c.expanded);
    }
}

TEST_F(Expansion, WithoutUninstallNameTheDestinationIsAtTheRoot) {
    InterpretBytes(ScriptPass::StartupPass, "[AppName]\r\n~b=Base\r\n[Paths]\r\n~a=~v\\~b\r\n");
    EXPECT_EQ(SetupVariables.a, "\\Base");
    EXPECT_EQ(PathLogValues.a, "~v\\~b");
}

// Registry look-ups. The same cases run natively against the in-memory registry
// and under Wine against the real one. Every test uses its own uninstall name,
// and a value is "removed" by storing an empty string, which reads as missing.
class Lookup : public ScriptTest {
protected:
    static Text Machine(const Text& key, const char* value) {
        return RegReadString(RegRoot::LocalMachine, key, value);
    }
    static void SetMachine(const Text& key, const char* value, const char* data) {
        ASSERT_EQ(0u, PlatRegSetString(RegRoot::LocalMachine, key.c_str(), value, data));
    }
    static void SetUser(const char* key, const char* data) {
        ASSERT_EQ(0u, PlatRegSetString(RegRoot::CurrentUser, key, "DataDirectory", data));
    }
    const char* kVersionKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
};

// Release 2 of "~a=~v\~b" names the folder release 1 did, not "\Base".
TEST_F(Lookup, PreviousInstallPathKeepsTheVstLookup) {
    SetMachine(UninstallKey("PrevApp"), "LastInstallPath", "D:\\Old\\Place");
    SetMachine("SOFTWARE\\VST", "VSTPluginsPath", "C:\\VstPlugins");
    InterpretBytes(ScriptPass::StartupPass, "[AppName]\r\n~b=Base\r\n~u=PrevApp\r\n[Paths]\r\n~a=~v\\~b\r\n");
    EXPECT_EQ(SetupVariables.p, "D:\\Old\\Place");
    EXPECT_EQ(SetupVariables.v, "C:\\VstPlugins");
    EXPECT_EQ(SetupVariables.a, "C:\\VstPlugins\\Base");

    SetMachine("SOFTWARE\\VST", "VSTPluginsPath", "");
    SetMachine(kVersionKey, "ProgramFilesDir", "C:\\Program Files");
    InterpretBytes(ScriptPass::StartupPass, "[AppName]\r\n~b=Base\r\n~u=PrevApp\r\n[Paths]\r\n~a=~v\\~b\r\n");
    EXPECT_EQ(SetupVariables.a, "C:\\Program Files\\Vst\\Base");
}

TEST_F(Lookup, FreshInstallTakesProgramFilesAndVst) {
    SetMachine(kVersionKey, "ProgramFilesDir", "C:\\Program Files");
    SetMachine("SOFTWARE\\VST", "VSTPluginsPath", "C:\\VstPlugins");
    InterpretBytes(ScriptPass::StartupPass, "[AppName]\r\n~b=Base\r\n~u=FreshApp\r\n[Paths]\r\n~a=~v\\~b\r\n");
    EXPECT_EQ(SetupVariables.p, "C:\\Program Files\\Base");
    EXPECT_EQ(SetupVariables.v, "C:\\VstPlugins");
    EXPECT_EQ(SetupVariables.a, "C:\\VstPlugins\\Base");

    // Without a VST entry the plug-ins go below Program Files; without ~b the
    // base name is not added.
    SetMachine("SOFTWARE\\VST", "VSTPluginsPath", "");
    SetupVariables.b = Text();
    InterpretBytes(ScriptPass::StartupPass, "[AppName]\r\n~u=FreshApp2\r\n");
    EXPECT_EQ(SetupVariables.v, "C:\\Program Files\\Vst");
    EXPECT_EQ(SetupVariables.p, "C:\\Program Files");
}

TEST_F(Lookup, UninstallStringGivesTheCommonFolder) {
    SetMachine(kVersionKey, "CommonFilesDir", "C:\\Common");
    // The 255 characters after the last "\" are removed, not the last 255: a
    // longer name leaves its tail.
    const std::string longName = "C:\\Tools\\" + std::string(255, 'x') + "Vazararo.exe";
    const std::string longNameTail = "C:\\Tools\\Vazararo.exe";
    struct Case {
        const char* name;
        std::string uninstallString;
        const char* base;  // ~b when ~u is read
        std::string c;
    } cases[] = {
        {"UnFolder", "C:\\Tools\\Uninst\\Vazararo.exe", "Base", "C:\\Tools\\Uninst\\"},
        {"UnRootOnly", "Vazararo.exe\\", "Base", "C:\\Common\\Base"},  // the last "\" is not examined
        {"UnNoBackslash", "Vazararo.exe", "Base", "C:\\Common\\Base"},
        {"UnEmpty", "", "Base", "C:\\Common\\Base"},
        {"UnTrailing", "C:\\A\\B\\", "Base", "C:\\A\\"},
        {"UnEmptyNoBase", "", "", "C:\\Common"},  // no "\" added for an empty ~b
        {"UnLongName", longName, "Base", longNameTail},
        {"UnName255", "C:\\Tools\\" + std::string(255, 'x'), "Base", "C:\\Tools\\"},
        {"UnLong300", "C:\\U\\" + std::string(255, 'x') + std::string(45, 'y'), "Base", "C:\\U\\" + std::string(45, 'y')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupVariables.b = Text();
        SetMachine(UninstallKey(c.name), "UninstallString", c.uninstallString.c_str());
        InterpretBytes(ScriptPass::StartupPass,
                       std::string("[AppName]\r\n~b=") + c.base + "\r\n~u=" + c.name + "\r\n");
        EXPECT_EQ(SetupVariables.c.view(), c.c);
    }
}

TEST_F(Lookup, DataFolderLineAfterUninstallNameDecidesP) {
    const char* first = "Software\\TarnelEngine\\TarnelEngine";
    const char* second = "Software\\Tarnelsoft\\Divoruvoraviv";
    SetMachine(UninstallKey("DataApp"), "LastInstallPath", "D:\\Old");
    const char* script = "[AppName]\r\n~u=DataApp\r\n~1=C:\r\n";

    SetUser(first, "");
    SetUser(second, "");
    InterpretBytes(ScriptPass::StartupPass, script);
    EXPECT_EQ(SetupVariables.p, "C:");

    SetUser(second, "E:\\Second");
    InterpretBytes(ScriptPass::StartupPass, script);
    EXPECT_EQ(SetupVariables.p, "E:\\Second");

    SetUser(first, "E:\\First");
    InterpretBytes(ScriptPass::StartupPass, script);
    EXPECT_EQ(SetupVariables.p, "E:\\First");
}

TEST_F(Lookup, RegisteredIconPathWinsAndIsLogged) {
    SetMachine(UninstallKey("IconApp"), "LastIconPath", "Old Group");
    InterpretBytes(ScriptPass::StartupPass, "[AppName]\r\n~u=IconApp\r\n[Paths]\r\n~i=~n Group\r\n");
    EXPECT_EQ(SetupVariables.i, "Old Group");
    EXPECT_EQ(PathLogValues.i, "Old Group");

    InterpretBytes(ScriptPass::StartupPass, "[AppName]\r\n~n=App\r\n~u=NoIconApp\r\n[Paths]\r\n~i=~n Group\r\n");
    EXPECT_EQ(SetupVariables.i, "App Group");
    EXPECT_EQ(PathLogValues.i, "~n Group");
}

TEST_F(Lookup, PathsSetVariablesAndLogValuesAsWritten) {
    SetupVariables.w = "C:\\WINDOWS\\";
    InterpretBytes(ScriptPass::StartupPass,
                   "[AppName]\r\n~b=Base\r\n[Paths]\r\n~o=~w\\~b\r\n~t=~w\\system\r\n~w=~w\\x\r\n");
    EXPECT_EQ(SetupVariables.o, "C:\\WINDOWS\\Base");
    EXPECT_EQ(SetupVariables.t, "C:\\WINDOWS\\system");
    EXPECT_EQ(SetupVariables.w, "C:\\WINDOWS\\x");
    EXPECT_EQ(PathLogValues.o, "~w\\~b");
    EXPECT_EQ(PathLogValues.t, "~w\\system");
    EXPECT_EQ(PathLogValues.w, "~w\\x");
    EXPECT_EQ(PathLogValues.a, "");  // no ~a line
}

}  // namespace
