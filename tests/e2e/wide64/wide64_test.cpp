// The 64-bit install mode end to end: a VST3 plug-in and its VST2 twin go
// where 64-bit hosts look, the entry is in the 64-bit view, the shortcut opens
// the 64-bit path, and the uninstaller removes all of it in the same views; a
// script without the mode installs in the same prefix as it always did; a
// 64-bit-only package on 32-bit Windows writes nothing.
#include <gtest/gtest.h>
#include <shlobj.h>

#include "startup/exit_code_rules.h"
#include "uninstaller/exit_code_rules.h"
#include "wizard_session.h"

using namespace wizard;

namespace {

const char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// The test itself is a 32-bit program: it reads the 64-bit views as the
// installer's mode does, by asking for them.
std::string ReadView(bool view64, const std::string& key, const std::string& value) {
    HKEY opened;
    REGSAM view = view64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | view, &opened) != ERROR_SUCCESS) return "";
    char data[1024] = "";
    DWORD size = sizeof data - 1;
    LONG result = RegQueryValueExA(opened, value.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(opened);
    return result == ERROR_SUCCESS ? std::string(data) : std::string();
}

bool KeyExists(bool view64, const std::string& key) {
    HKEY opened;
    REGSAM view = view64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | view, &opened) != ERROR_SUCCESS) return false;
    RegCloseKey(opened);
    return true;
}

// The 64-bit System32 as a 32-bit program names it without turning the redirection off.
std::string System64(const std::string& name) {
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, MAX_PATH);
    return std::string(windows) + "\\Sysnative\\" + name;
}
std::string System32(const std::string& name) {
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);  // redirected to SysWOW64 for this program
    return std::string(system) + "\\" + name;
}

// The uninstaller's copy removes the installed uninstaller and its folder
// once the installed one has ended, which may be after the test sees it end.
bool GoneSoon(const std::string& folder) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < driver::kStepTimeoutMs; Sleep(100))
        if (GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
    return false;
}

using driver::Ended;
using driver::RunToEnd;

// A VST3 plug-in (~t, made the VST3 folder, in a script with the mode; a
// legacy script has no ~k and keeps it in ~a), its VST2 twin (~a), a helper
// in the Windows' System32, the uninstaller in ~c, and a shortcut to the twin.
std::string PluginScript(const std::string& name, const std::string& modeLine) {
    bool mode = modeLine.rfind("~x=", 0) == 0;
    return "[AppName]\r\n~n=" + name + "\r\n~b=" + name + "\r\n~u=" + name + "\r\n\r\n[Paths]\r\n~a=~v\\~b\r\n~o=~c\r\n" +
           (mode ? "~t=~k\\VST3\r\n" : "") + "~i=" + name + "\r\n\r\n[Files]\r\n" + name + ".dll=~a\r\n" + name +
           (mode ? ".vst3=~t\r\n" : ".vst3=~a\r\n") + name +
           "Helper.dll=~w\\System32\r\nVazararo.exe=~o\r\n\r\n[GroupIcons]\r\n" + name + "=~i>~a\\" + name +
           ".dll\r\n\r\n[SpecialIcons]\r\n~s=0\r\n~d=0\r\n~m=0\r\n~r=0\r\n\r\n[Options]\r\n" + modeLine +
           "\r\n\r\n[0]\r\nWelcome.\r\n";
}

std::string Package(const std::string& name, const std::string& modeLine) {
    std::string package = MakePackage(name, PluginScript(name, modeLine),
                                      {{name + ".dll", "VST2 twin\r\n"},
                                       {name + ".vst3", "VST3 plug-in\r\n"},
                                       {name + "Helper.dll", "helper\r\n"}});
    EXPECT_TRUE(driver::CopyFileTo(driver::WindowsPath(VAZARARO_EXE), driver::JoinPath(package, "Vazararo.exe")));
    return package;
}

TEST(Windows64, TheModeInstallsWhere64BitHostsLookAndTheUninstallerRemovesItAll) {
    const std::string name = "Reverb64";
    const std::string vst3 = "C:\\Program Files\\Common Files\\VST3\\" + name + ".vst3";
    const std::string vst2 = "C:\\Program Files\\Vst\\" + name + "\\" + name + ".dll";
    const std::string shared = "C:\\Program Files\\Common Files\\" + name;
    const std::string key = kUninstallKey + name;
    std::string package = Package(name, "~x=64");
    Ended install = RunToEnd(driver::JoinPath(package, "Setup.exe"), "/S /LOG=setup.log", package);
    ASSERT_TRUE(install.ended);
    EXPECT_EQ(install.exitCode, static_cast<DWORD>(kExitCompleted)) << driver::ReadTextFile(package + "\\setup.log");

    EXPECT_EQ(driver::ReadTextFile(vst3), "VST3 plug-in\r\n");
    EXPECT_EQ(driver::ReadTextFile(vst2), "VST2 twin\r\n");
    EXPECT_TRUE(driver::FileExists(shared + "\\Vazararo.exe"));
    EXPECT_FALSE(driver::FileExists("C:\\Program Files (x86)\\Common Files\\VST3\\" + name + ".vst3"));
    EXPECT_FALSE(driver::FileExists("C:\\Program Files (x86)\\Vst\\" + name + "\\" + name + ".dll"));
    // Written with the redirection off: the 64-bit System32, not SysWOW64.
    EXPECT_EQ(driver::ReadTextFile(System64(name + "Helper.dll")), "helper\r\n");
    EXPECT_FALSE(driver::FileExists(System32(name + "Helper.dll")));

    EXPECT_EQ(ReadView(true, key, "DisplayName"), name);
    EXPECT_EQ(ReadView(true, key, "UninstallString"), shared + "\\Vazararo.exe");
    EXPECT_EQ(ReadView(true, key, "InstallLocation"), "C:\\Program Files\\Vst\\" + name);
    EXPECT_FALSE(KeyExists(false, key)) << "no entry below WOW6432Node";

    std::string link = SpecialFolder(CSIDL_PROGRAMS) + "\\" + name + "\\" + name + ".lnk";
    EXPECT_EQ(LinkTarget(link), vst2) << link;

    std::string quiet = ReadView(true, key, "QuietUninstallString");
    ASSERT_EQ(quiet.rfind("\"" + shared + "\\Vazararo.exe\" ", 0), 0u) << quiet;
    Ended removal =
        RunToEnd(shared + "\\Vazararo.exe", quiet.substr(quiet.find("\" ") + 2) + " /LOG=C:\\wide64-removal.log", shared);
    ASSERT_TRUE(removal.ended);
    EXPECT_EQ(removal.exitCode, static_cast<DWORD>(kExitCompleted)) << driver::ReadTextFile("C:\\wide64-removal.log");
    for (const std::string& gone : {vst3, vst2, System64(name + "Helper.dll"), link})
        EXPECT_FALSE(driver::FileExists(gone)) << gone;
    EXPECT_TRUE(GoneSoon(shared)) << shared << ", with the uninstaller";
    EXPECT_EQ(GetFileAttributesA(("C:\\Program Files\\Vst\\" + name).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(KeyExists(true, key));
}

// A [Files] line may write wherever its letter points: a .vst3 straight into
// ~k\VST3 (not through ~t) is the installation's, and its removal takes it.
TEST(Windows64, AFileInTheVst3FolderOfItsLetterGoesWithTheRemoval) {
    const std::string name = "Vst3Only";
    const std::string vst3 = "C:\\Program Files\\Common Files\\VST3\\" + name + ".vst3";
    const std::string shared = "C:\\Program Files\\Common Files\\" + name;
    const std::string script = "[AppName]\r\n~n=" + name + "\r\n~b=" + name + "\r\n~u=" + name +
                               "\r\n[Paths]\r\n~a=~v\\~b\r\n~o=~c\r\n[Files]\r\n" + name +
                               ".dll=~a\r\n" + name + ".vst3=~k\\VST3\r\nVazararo.exe=~o\r\n[SpecialIcons]\r\n"
                               "~s=0\r\n~d=0\r\n~m=0\r\n~r=0\r\n[Options]\r\n~x=64\r\n~z=1\r\n[0]\r\nWelcome.\r\n";
    std::string package =
        MakePackage(name, script, {{name + ".dll", "VST2 twin\r\n"}, {name + ".vst3", "VST3 plug-in\r\n"}});
    ASSERT_TRUE(driver::CopyFileTo(driver::WindowsPath(VAZARARO_EXE), driver::JoinPath(package, "Vazararo.exe")));
    Ended install = RunToEnd(driver::JoinPath(package, "Setup.exe"), "/S /LOG=setup.log", package);
    ASSERT_TRUE(install.ended);
    ASSERT_EQ(install.exitCode, static_cast<DWORD>(kExitCompleted)) << driver::ReadTextFile(package + "\\setup.log");
    ASSERT_EQ(driver::ReadTextFile(vst3), "VST3 plug-in\r\n");

    std::string quiet = ReadView(true, kUninstallKey + name, "QuietUninstallString");
    ASSERT_EQ(quiet.rfind("\"" + shared + "\\Vazararo.exe\" ", 0), 0u) << quiet;
    Ended removal =
        RunToEnd(shared + "\\Vazararo.exe", quiet.substr(quiet.find("\" ") + 2) + " /LOG=C:\\vst3-removal.log", shared);
    ASSERT_TRUE(removal.ended);
    EXPECT_EQ(removal.exitCode, static_cast<DWORD>(kExitCompleted)) << driver::ReadTextFile("C:\\vst3-removal.log");
    EXPECT_FALSE(driver::FileExists(vst3));
    EXPECT_TRUE(GoneSoon(shared)) << shared;
    EXPECT_FALSE(KeyExists(true, kUninstallKey + name));
}

TEST(Windows64, AScriptWithoutTheModeInstallsAsItAlwaysDid) {
    const std::string name = "Reverb32";
    const std::string key = kUninstallKey + name;
    const std::string shared = "C:\\Program Files (x86)\\Common Files\\" + name;
    std::string package = Package(name, "~z=0");
    Ended install = RunToEnd(driver::JoinPath(package, "Setup.exe"), "/S", package);
    ASSERT_TRUE(install.ended);
    EXPECT_EQ(install.exitCode, static_cast<DWORD>(kExitCompleted));
    // Without the mode a script has no ~k: this one keeps its .vst3 beside the twin.
    EXPECT_EQ(driver::ReadTextFile("C:\\Program Files (x86)\\Vst\\" + name + "\\" + name + ".vst3"), "VST3 plug-in\r\n");
    EXPECT_EQ(driver::ReadTextFile("C:\\Program Files (x86)\\Vst\\" + name + "\\" + name + ".dll"), "VST2 twin\r\n");
    EXPECT_FALSE(driver::FileExists("C:\\Program Files\\Vst\\" + name + "\\" + name + ".dll"));
    // Redirected as every 32-bit program's System32 is.
    EXPECT_EQ(driver::ReadTextFile(System32(name + "Helper.dll")), "helper\r\n");
    EXPECT_FALSE(driver::FileExists(System64(name + "Helper.dll")));
    EXPECT_EQ(ReadView(false, key, "UninstallString"), shared + "\\Vazararo.exe");
    EXPECT_FALSE(KeyExists(true, key)) << "the entry is below WOW6432Node";
    std::string record = driver::ReadTextFile(shared + "\\" + name + ".unr");
    EXPECT_EQ(record.rfind("InstallRecord 2\r\ndestination ", 0), 0u) << record;
    EXPECT_EQ(record.find("mode"), std::string::npos) << record;
}

TEST(Windows32, AOnly64BitPackageRefusesAndWritesNothing) {
    const std::string name = "Only64";
    std::string package = Package(name, "~x=64");
    for (const char* arguments : {"/S /LOG=setup.log", "AUTO"}) {
        SCOPED_TRACE(arguments);
        driver::Process setup = driver::StartProgram(driver::JoinPath(package, "Setup.exe"), arguments, package);
        ASSERT_TRUE(setup.handle);
        if (std::string(arguments) == "AUTO") {
            // Before the first page: the message box is the only window.
            HWND box = driver::WaitForDialog(setup.id, driver::kStartTimeoutMs);
            ASSERT_TRUE(box);
            std::string message;
            for (DWORD start = GetTickCount(); message.empty() && GetTickCount() - start < driver::kStepTimeoutMs;
                 Sleep(50))
                message = driver::DialogMessage(box);  // the box may be up before its text is
            EXPECT_NE(message.find("64-bit Windows only"), std::string::npos) << message;
            EXPECT_FALSE(driver::FindTopWindow("MorvelSetup", setup.id));
            driver::PressDialogButton(box, IDOK);
        }
        DWORD code = 0;
        EXPECT_TRUE(driver::WaitForExit(setup, driver::kStartTimeoutMs, &code));
        driver::EndProcess(setup);
        EXPECT_EQ(code, static_cast<DWORD>(kExitNeeds64BitWindows));
    }
    EXPECT_NE(driver::ReadTextFile(package + "\\setup.log").find("64-bit Windows only"), std::string::npos);
    EXPECT_EQ(GetFileAttributesA(("C:\\Program Files\\Vst\\" + name).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(("C:\\Program Files\\Common Files\\" + name).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(driver::FileExists(System32(name + "Helper.dll")));
    EXPECT_FALSE(KeyExists(false, kUninstallKey + name));
    EXPECT_FALSE(driver::FileExists(SpecialFolder(CSIDL_PROGRAMS) + "\\" + name + "\\" + name + ".lnk"));
}

}  // namespace
