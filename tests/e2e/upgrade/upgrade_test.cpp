// Release 2 of a plug-in installs where release 1 is, whether release 1 took
// the script's "~a=~v\~b" or an administrator's /D=, and with or without ~r=1;
// a /D= without a drive installs on the Windows folder's drive. Every row ends
// with the removal from the entry, which must leave nothing behind.
#include <gtest/gtest.h>

#include "startup/exit_code_rules.h"
#include "uninstaller/exit_code_rules.h"
#include "wizard_session.h"

using namespace wizard;

namespace {

const char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

using driver::Ended;
using driver::RunToEnd;

// The README's form: the plug-in into ~v\~b, the uninstaller into ~c.
std::string Script(const std::string& name, const std::string& options) {
    return "[AppName]\r\n~n=" + name + "\r\n~b=" + name + "\r\n~u=" + name + "\r\n\r\n[Paths]\r\n~a=~v\\~b\r\n~i=" +
           name + "\r\n~o=~c\r\n\r\n[Files]\r\n*.dll=~a\r\nVazararo.exe=~o\r\n\r\n[SpecialIcons]\r\n~s=0\r\n~d=0\r\n"
           "~m=0\r\n~r=0\r\n\r\n[Options]\r\n~z=1\r\n" + options + "\r\n[0]\r\nWelcome.\r\n";
}

std::string Release(const std::string& name, int release, const std::string& options) {
    std::vector<PackageFile> files = {{name + ".dll", "release " + std::to_string(release) + "\r\n"}};
    if (release == 2) files.push_back({"Added.dll", "new in release 2\r\n"});
    std::string package = MakePackage(name + "-" + std::to_string(release), Script(name, options), files);
    EXPECT_TRUE(driver::CopyFileTo(driver::WindowsPath(VAZARARO_EXE), driver::JoinPath(package, "Vazararo.exe")));
    return package;
}

std::string Entry(const std::string& name, const char* value) {
    return ReadRegistry(HKEY_LOCAL_MACHINE, kUninstallKey + name, value);
}

bool FolderExists(const std::string& folder) { return GetFileAttributesA(folder.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The uninstaller's copy removes the installed uninstaller and its folder once
// the installed one has ended.
bool GoneSoon(const std::string& folder) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < driver::kStepTimeoutMs; Sleep(100))
        if (!FolderExists(folder)) return true;
    return false;
}

// /D= takes the rest of the line: it comes last.
Ended Install(const std::string& package, const std::string& arguments) {
    return RunToEnd(driver::JoinPath(package, "Setup.exe"), "/LOG=setup.log " + arguments, package);
}

// The removal an administrator runs from the entry; then nothing may be left.
void RemoveAndExpectNothingLeft(const std::string& name, const std::string& folder) {
    std::string quiet = Entry(name, "QuietUninstallString");
    ASSERT_EQ(quiet.rfind("\"", 0), 0u) << quiet;
    std::string uninstaller = quiet.substr(1, quiet.find('"', 1) - 1);
    std::string shared = uninstaller.substr(0, uninstaller.rfind('\\'));
    std::string log = "C:\\" + name + "-removal.log";
    Ended removal = RunToEnd(uninstaller, quiet.substr(quiet.find("\" ") + 2) + " /LOG=" + log, shared);
    ASSERT_TRUE(removal.ended);
    EXPECT_EQ(removal.exitCode, static_cast<DWORD>(kExitCompleted)) << driver::ReadTextFile(log);
    EXPECT_FALSE(FolderExists(folder)) << folder;
    if (!GoneSoon(shared)) {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((shared + "\\*").c_str(), &found);
        std::string left;
        for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileA(search, &found))
            left += std::string(" ") + found.cFileName;
        if (search != INVALID_HANDLE_VALUE) FindClose(search);
        ADD_FAILURE() << shared << " is left, holding" << left;
    }
    EXPECT_EQ(Entry(name, "UninstallString"), "");
}

TEST(Upgrade, ReleaseTwoLandsInTheFolderOfReleaseOne) {
    const struct {
        const char* name;
        const char* options;
        const char* firstArguments;
        const char* folder;
    } cases[] = {
        {"UpPlain", "", "/S", "C:\\Program Files\\Vst\\UpPlain"},
        {"UpKept", "~r=1\r\n", "/S", "C:\\Program Files\\Vst\\UpKept"},
        {"UpChosen", "", "/S /D=C:\\Admin Place\\UpChosen", "C:\\Admin Place\\UpChosen"},
        {"UpChosenKept", "~r=1\r\n", "/S /D=C:\\Admin Place\\UpChosenKept", "C:\\Admin Place\\UpChosenKept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = c.folder, dll = folder + "\\" + c.name + ".dll";
        std::string first = Release(c.name, 1, c.options), second = Release(c.name, 2, c.options);
        Ended one = Install(first, c.firstArguments);
        ASSERT_TRUE(one.ended);
        ASSERT_EQ(one.exitCode, static_cast<DWORD>(kExitCompleted)) << driver::ReadTextFile(first + "\\setup.log");
        ASSERT_EQ(driver::ReadTextFile(dll), "release 1\r\n");

        // The wizard's page offers the same folder.
        Session s;
        std::string why;
        ASSERT_TRUE(Start(s, second, "", &why)) << why;
        WaitForPage(s, kWelcome);
        auto controls = Press(s, kNext, kDestination);
        EXPECT_EQ(PageShown(controls), kDestination) << Describe(controls);
        EXPECT_EQ(TextOf(controls, kDestinationField), folder);
        EXPECT_TRUE(driver::CloseAnsweringYes(s.window, s.process.id, driver::kStepTimeoutMs));
        EXPECT_TRUE(WaitForEnd(s));
        Stop(s);

        Ended two = Install(second, "/S");
        ASSERT_TRUE(two.ended);
        EXPECT_EQ(two.exitCode, static_cast<DWORD>(kExitCompleted)) << driver::ReadTextFile(second + "\\setup.log");
        EXPECT_EQ(driver::ReadTextFile(dll), "release 2\r\n");
        EXPECT_EQ(driver::ReadTextFile(folder + "\\Added.dll"), "new in release 2\r\n");
        EXPECT_EQ(Entry(c.name, "InstallLocation"), folder);
        RemoveAndExpectNothingLeft(c.name, folder);
    }
}

// The folder is completed with the Windows folder's drive before the first
// write (not the drive Setup was started from), so the entry, the log, the
// record and the journal name it whole and the removal finds all of it.
TEST(Upgrade, ADestinationWithoutADriveInstallsAndRemovesCleanly) {
    for (const char* options : {"", "~r=1\r\n"}) {
        const std::string name = *options ? "NoDriveKept" : "NoDrive";
        SCOPED_TRACE(name);
        const std::string folder = "C:\\Apps\\" + name;
        std::string package = Release(name, 1, options);
        Ended run = Install(package, "/S /D=\\Apps\\" + name);
        ASSERT_TRUE(run.ended);
        EXPECT_EQ(run.exitCode, static_cast<DWORD>(kExitCompleted)) << driver::ReadTextFile(package + "\\setup.log");
        EXPECT_EQ(driver::ReadTextFile(folder + "\\" + name + ".dll"), "release 1\r\n");
        EXPECT_EQ(Entry(name, "InstallLocation"), folder);
        std::string uninstaller = Entry(name, "UninstallString");
        std::string record = driver::ReadTextFile(uninstaller.substr(0, uninstaller.rfind('\\')) + "\\" + name + ".unr");
        EXPECT_NE(record.find("\r\ndestination " + folder + "\r\n"), std::string::npos) << record;
        RemoveAndExpectNothingLeft(name, folder);
    }
}

}  // namespace
