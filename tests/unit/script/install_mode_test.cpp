// The 64-bit install mode's decisions on the two kinds of Windows, against the
// stand-in registry, which keeps the two views of a 64-bit machine apart.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "platform/posix/fake_hooks.h"
#include "script/install_mode_rules.h"
#include "script/interpreter.h"
#include "support/registry.h"
#include "tests/unit/script/script_fixture.h"

namespace {

const char kCurrentVersion[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

// Writes the three folder values into the chosen registry view. CommonFilesDir is derived from
// programFiles, for example "C:\Program Files" gives "C:\Program Files\Common Files". The last
// call switches back to the 32-bit view, so each call leaves the default view active.
void SetView(bool view64, const char* programFiles, const char* vst) {
    PlatUseNativeView(view64);
    PlatRegSetString(RegRoot::LocalMachine, kCurrentVersion, "ProgramFilesDir", programFiles);
    PlatRegSetString(RegRoot::LocalMachine, kCurrentVersion, "CommonFilesDir",
                     (std::string(programFiles) + "\\Common Files").c_str());
    PlatRegSetString(RegRoot::LocalMachine, "SOFTWARE\\VST", "VSTPluginsPath", vst);
    PlatUseNativeView(false);
}

// A standard machine of either kind; a 64-bit one answers a 32-bit program
// from its 32-bit view unless the 64-bit view is asked for.
void MakeMachine(bool windows64) {
    // The registry is emptied first, so no value from a previous case or test reaches this
    // machine.
    PlatFakeRegistryClear();
    PlatFakeWindows64(windows64);
    if (windows64) {
        // The 32-bit view of a 64-bit machine carries the "(x86)" folders and the native view the
        // plain ones. A 32-bit machine gets only the one view below.
        SetView(false, "C:\\Program Files (x86)", "C:\\Program Files (x86)\\VstPlugins");
        SetView(true, "C:\\Program Files", "C:\\Program Files\\VstPlugins");
    } else {
        SetView(false, "C:\\Program Files", "C:\\Program Files\\VstPlugins");
    }
}

// A minimal script whose [Paths] derive ~a from ~k and ~o from ~c, so the table can check ~a and
// ~o against those folders. The given mode line goes into [Options]. The uninstall key in the
// second test carries this script's ~u name.
Text Script(const char* modeLine) {
    std::string text = std::string("[AppName]\r\n~n=Reverb\r\n~b=Morvel\r\n~u=Morvel Reverb\r\n[Paths]\r\n"
                                   "~a=~k\\VST3\r\n~o=~c\r\n[Options]\r\n") +
                       modeLine + "\r\n";
    return Text(text.c_str());
}

using InstallModeTable = ScriptTest;

// Across the rows: an unknown value ("65") behaves like no mode line, "auto" matches in any case,
// and "64" is refused on a 32-bit machine. Only auto and 64 on a 64-bit machine switch to the
// native view. ~k is empty without auto or 64, so ~a is just "\VST3".
TEST_F(InstallModeTable, FoldersOfEachModeOnEachKindOfWindows) {
    const struct Case {
        const char* name;
        const char* modeLine;
        bool windows64;
        bool refuse, nativeView;
        const char* p;  // ~p, ~v, ~c, ~a (= ~k\VST3)
        const char* v;
        const char* c;
        const char* a;
    } cases[] = {
        {"no line, 32-bit", "~z=0", false, false, false, "C:\\Program Files\\Morvel", "C:\\Program Files\\VstPlugins",
         "C:\\Program Files\\Common Files\\Morvel", "\\VST3"},
        {"no line, 64-bit", "~z=0", true, false, false, "C:\\Program Files (x86)\\Morvel",
         "C:\\Program Files (x86)\\VstPlugins", "C:\\Program Files (x86)\\Common Files\\Morvel", "\\VST3"},
        {"unknown value, 64-bit", "~x=65", true, false, false, "C:\\Program Files (x86)\\Morvel",
         "C:\\Program Files (x86)\\VstPlugins", "C:\\Program Files (x86)\\Common Files\\Morvel", "\\VST3"},
        {"auto, 32-bit", "~x=auto", false, false, false, "C:\\Program Files\\Morvel", "C:\\Program Files\\VstPlugins",
         "C:\\Program Files\\Common Files\\Morvel", "C:\\Program Files\\Common Files\\VST3"},
        {"auto, 64-bit", "~x=AUTO", true, false, true, "C:\\Program Files\\Morvel", "C:\\Program Files\\VstPlugins",
         "C:\\Program Files\\Common Files\\Morvel", "C:\\Program Files\\Common Files\\VST3"},
        {"64, 32-bit", "~x=64", false, true, false, nullptr, nullptr, nullptr, nullptr},
        {"64, 64-bit", "~x=64", true, false, true, "C:\\Program Files\\Morvel", "C:\\Program Files\\VstPlugins",
         "C:\\Program Files\\Common Files\\Morvel", "C:\\Program Files\\Common Files\\VST3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The machine and both script globals are rebuilt for every case, so no folder from an
        // earlier row stays behind.
        MakeMachine(c.windows64);
        SetupScript = SetupScriptRecord();
        SetupVariables = SetupVariablesRecord();
        InterpretScriptText(ScriptPass::StartupPass, Script(c.modeLine));
        EXPECT_EQ(InstallModeRefused(), c.refuse);
        EXPECT_EQ(PlatFakeNativeViewOn(), c.nativeView);
        // A refused mode sets no folders worth checking.
        if (c.refuse) continue;
        EXPECT_EQ(SetupVariables.p, c.p);
        EXPECT_EQ(SetupVariables.v, c.v);
        EXPECT_EQ(SetupVariables.c, c.c);
        EXPECT_EQ(SetupVariables.a, c.a);
        // The script sets ~o=~c, so ~o must equal the expected ~c.
        EXPECT_EQ(SetupVariables.o, c.c);
    }
    // Empties the registry so later tests start without these views.
    PlatFakeRegistryClear();
}

// The mode line stands after [AppName] in the script, yet an earlier
// installation's folders come from the view the mode chose.
TEST_F(InstallModeTable, AnEarlierInstallationIsFoundInTheModesView) {
    MakeMachine(true);
    const char* key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Morvel Reverb";
    // The native view holds the 64-bit installation's folder and its uninstaller. The 32-bit view
    // gets only a folder and no UninstallString.
    PlatUseNativeView(true);
    PlatRegSetString(RegRoot::LocalMachine, key, "LastInstallPath", "D:\\Plug-ins 64");
    PlatRegSetString(RegRoot::LocalMachine, key, "UninstallString", "D:\\Shared 64\\Vazararo.exe");
    PlatUseNativeView(false);
    PlatRegSetString(RegRoot::LocalMachine, key, "LastInstallPath", "D:\\Plug-ins 32");

    // With mode 64, both values come from the native view. ~c is the uninstaller's folder with its
    // trailing backslash, without the file name.
    InterpretScriptText(ScriptPass::StartupPass, Script("~x=64"));
    EXPECT_EQ(SetupVariables.p, "D:\\Plug-ins 64");
    EXPECT_EQ(SetupVariables.c, "D:\\Shared 64\\");

    // The globals are reset so the second run keeps nothing from the first.
    SetupScript = SetupScriptRecord();
    SetupVariables = SetupVariablesRecord();
    // Without a mode line, the 32-bit view is read. It has no UninstallString, so ~c keeps the
    // Common Files default.
    InterpretScriptText(ScriptPass::StartupPass, Script(""));
    EXPECT_EQ(SetupVariables.p, "D:\\Plug-ins 32");
    EXPECT_EQ(SetupVariables.c, "C:\\Program Files (x86)\\Common Files\\Morvel");
    PlatFakeRegistryClear();
}

}  // namespace
