// Names outside the legacy code page, through the real programs: a UTF-8
// script with Cyrillic and CJK names installs and is removed again, a Western
// script installs byte for byte as it always did, and a destination in other
// letters comes through /D=. Silent runs: the names, not the pages, are tested.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <string>

#include "wizard_session.h"

namespace {

// Entry names are appended to this prefix to form an uninstall key under HKLM.
const std::string kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// Converts UTF-8 to UTF-16. The first call's count includes the terminator, so the string is sized
// one less and the terminator lands on the null the string already keeps after its characters.
// Empty or invalid input gives an empty string.
std::wstring W(const std::string& utf8) {
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring wide(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1) MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &wide[0], n);
    return wide;
}

// The reverse conversion, UTF-16 to UTF-8, sized the same way.
std::string Utf8(const std::wstring& wide) {
    int n = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string text(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &text[0], n, nullptr, nullptr);
    return text;
}

// The test keeps its paths as UTF-8 and hands them to the W calls, so names outside the code page
// reach the file system unchanged.
bool Exists(const std::string& utf8Path) { return GetFileAttributesW(W(utf8Path).c_str()) != INVALID_FILE_ATTRIBUTES; }

// Reads the whole file in 4096-byte blocks. A file that cannot be opened gives "(missing)", which
// none of the expected contents equal.
std::string ReadBytes(const std::string& utf8Path) {
    HANDLE file = CreateFileW(W(utf8Path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "(missing)";
    std::string bytes;
    char block[4096];
    DWORD got = 0;
    while (ReadFile(file, block, sizeof block, &got, nullptr) && got) bytes.append(block, got);
    CloseHandle(file);
    return bytes;
}

// Creates or truncates the file. The ASSERT in this void helper returns only from the helper, so
// the test itself goes on.
void WriteBytes(const std::string& utf8Path, const std::string& bytes) {
    HANDLE file = CreateFileW(W(utf8Path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << utf8Path;
    DWORD put = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
    CloseHandle(file);
}

// The size leaves one wchar_t free, so the zero-filled buffer always ends in a terminator. Any
// failure, such as a missing key or value, gives "(none)".
std::string RegistryText(const std::string& key, const std::string& value) {
    wchar_t data[1024] = {};
    DWORD size = sizeof data - sizeof(wchar_t);
    if (RegGetValueW(HKEY_LOCAL_MACHINE, W(key).c_str(), W(value).c_str(), RRF_RT_REG_SZ, nullptr, data, &size) != 0)
        return "(none)";
    return Utf8(data);
}

std::string Special(int csidl) {
    wchar_t path[MAX_PATH] = {};
    // If the call fails, the path stays empty and so does the result.
    SHGetFolderPathW(nullptr, csidl, nullptr, 0, path);
    return Utf8(path);
}

// Runs a command line as Windows parses it, in UTF-16 all the way.
DWORD RunLine(const std::string& commandLine, const std::string& folder) {
    std::wstring line = W(commandLine);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, W(folder).c_str(), &startup, &process))
        return 0xFFFF;
    CloseHandle(process.hThread);
    DWORD code = 0xFFFF;
    if (WaitForSingleObject(process.hProcess, driver::kStartTimeoutMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &code);
    else
        TerminateProcess(process.hProcess, 0xFFFE);
    CloseHandle(process.hProcess);
    return code;
}

// A package of Setup.exe, the uninstaller, the script's bytes and its files.
std::string Package(const std::string& name, const std::string& script,
                    const std::vector<std::pair<std::string, std::string>>& files) {
    // MakePackage gets no files. They are written afterwards with WriteBytes, so their UTF-8 names
    // become wide file names.
    std::string folder = wizard::MakePackage(name, script, {});
    EXPECT_TRUE(driver::CopyFileTo(driver::WindowsPath(VAZARARO_EXE), driver::JoinPath(folder, "Vazararo.exe")));
    for (const auto& file : files) WriteBytes(driver::JoinPath(folder, file.first), file.second);
    return folder;
}

const std::string kStudio = "\xD0\xA1\xD1\x82\xD1\x83\xD0\xB4\xD0\xB8\xD1\x8F";  // Студия
const std::string kReverb = "\xD0\xA0\xD0\xB5\xD0\xB2\xD1\x91\xD1\x80\xD0\xB1";  // Ревёрб
const std::string kSound = "\xE9\x9F\xB3\xE9\x9F\xBF";                          // 音響

TEST(Names, Utf8ScriptWithCyrillicAndCjkNamesInstallsAndUninstalls) {
    // The script is UTF-8 throughout, and the destination ~a, the group ~i and the entry ~u all
    // carry the non-Latin names.
    const std::string app = "C:\\" + kStudio + "\\" + kSound + " Reverb";
    const std::string group = kStudio + " " + kSound;
    const std::string entry = kStudio + " " + kReverb;
    const std::string script = "[AppName]\r\n~n=" + kStudio + "\r\n~b=" + kStudio + "\r\n~u=" + entry +
                               "\r\n\r\n[Paths]\r\n~a=" + app + "\r\n~i=" + group +
                               "\r\n~o=~a\r\n\r\n[Files]\r\n" + kReverb + ".txt=~a\r\n" + kSound +
                               ".txt=~a\r\nVazararo.exe=~o\r\n\r\n[GroupIcons]\r\n" + kReverb + "=~i>~a\\" + kReverb +
                               ".txt\r\n\r\n[SpecialIcons]\r\n~s=0\r\n~d=1\r\n~m=0\r\n~r=0\r\n\r\n[Options]\r\n"
                               "\r\n[0]\r\n\xD0\x94\xD0\xBE\xD0\xB1\xD1\x80\xD0\xBE.\r\n";
    std::string package = Package("names-utf8", script, {{kReverb + ".txt", "r"}, {kSound + ".txt", "s"}});
    // Setup is started through RunLine so that the package path reaches it in UTF-16 unchanged.
    ASSERT_EQ(RunLine("\"" + driver::JoinPath(package, "Setup.exe") + "\" /S", package), 0u);

    for (const std::string& file : {kReverb + ".txt", kSound + ".txt", std::string("Vazararo.exe")})
        EXPECT_TRUE(Exists(app + "\\" + file)) << file;
    const std::string groupLink = Special(CSIDL_PROGRAMS) + "\\" + group + "\\" + kReverb + ".lnk";
    const std::string desktopLink = Special(CSIDL_DESKTOPDIRECTORY) + "\\" + kReverb + ".lnk";
    EXPECT_TRUE(Exists(groupLink)) << groupLink;
    EXPECT_TRUE(Exists(desktopLink)) << desktopLink;
    EXPECT_EQ(RegistryText(kUninstallKey + entry, "DisplayName"), entry);
    // The registry must hold the parent of the destination, with its letters intact.
    EXPECT_EQ(RegistryText(kUninstallKey + entry, "LastInstallPath"), "C:\\" + kStudio);
    const std::string log = ReadBytes(app + "\\" + kStudio + ".uns");
    // The .uns log must begin with the UTF-8 byte order mark, then [DelApp] and the name.
    EXPECT_EQ(log.rfind("\xEF\xBB\xBF[DelApp]\r\n~n=" + kStudio + "\r\n", 0), 0u) << log;
    EXPECT_NE(log.find("~a=" + app + "\r\n~i=" + group + "\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find(kReverb + ".txt=~a\r\n" + kSound + ".txt=~a\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[DelGroupIcons]\r\n" + kReverb + "=~i\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("~d=" + kReverb + "\r\n"), std::string::npos) << log;

    // The uninstall command is run exactly as the registry holds it, with /S appended. Afterwards
    // the files, both links, the emptied group folder and the entry must all be gone.
    std::string command = RegistryText(kUninstallKey + entry, "UninstallString");
    ASSERT_EQ(RunLine(command + " /S", "C:\\"), 0u) << command;
    for (const std::string& file : {kReverb + ".txt", kSound + ".txt", kStudio + ".uns"})
        EXPECT_FALSE(Exists(app + "\\" + file)) << file;
    EXPECT_FALSE(Exists(groupLink));
    EXPECT_FALSE(Exists(desktopLink));
    EXPECT_FALSE(Exists(Special(CSIDL_PROGRAMS) + "\\" + group)) << "the emptied group";
    EXPECT_EQ(RegistryText(kUninstallKey + entry, "DisplayName"), "(none)");
}

// Windows-1252, as a Western editor saved scripts for years: the names come
// out in the same letters, and the log holds the very bytes it always held.
TEST(Names, WesternScriptInstallsByteForByteAsBefore) {
    const std::string script =
        "[AppName]\r\n~n=Gr\xFC\xDF" "e\r\n~b=Gruesse\r\n\r\n[Paths]\r\n~a=C:\\M\xFCller\\Stra\xDF" "e\r\n"
        "~i=Gr\xFC\xDF" "e\r\n~o=~a\r\n\r\n[Files]\r\n*.txt=~a\r\nVazararo.exe=~o\r\n\r\n[GroupIcons]\r\n"
        "Lies mich=~i>~a\\\xDC" "bung.txt\r\n\r\n[SpecialIcons]\r\n~s=0\r\n~d=0\r\n~m=0\r\n~r=0\r\n\r\n"
        "[Options]\r\n\r\n[0]\r\nWillkommen.\r\n";
    const std::string umlautFile = "\xC3\x9C" "bung.txt";  // Übung.txt, as UTF-8 for the W calls here
    std::string package = Package("names-western", script, {{umlautFile, "u"}});
    ASSERT_EQ(RunLine("\"" + driver::JoinPath(package, "Setup.exe") + "\" /S", package), 0u);

    // The same folder as the script's ~a, written in UTF-8 for Exists.
    const std::string app = "C:\\M\xC3\xBCller\\Stra\xC3\x9F" "e";
    EXPECT_TRUE(Exists(app + "\\" + umlautFile));
    EXPECT_TRUE(Exists(Special(CSIDL_PROGRAMS) + "\\Gr\xC3\xBC\xC3\x9F" "e\\Lies mich.lnk"));
    EXPECT_EQ(RegistryText(kUninstallKey + "Gr\xC3\xBC\xC3\x9F" "e", "DisplayName"), "Gr\xC3\xBC\xC3\x9F" "e");
    // The log is compared whole. Its names stay in the script's single-byte encoding with no byte
    // order mark, while the test's own paths use UTF-8.
    EXPECT_EQ(ReadBytes(app + "\\Gr\xC3\xBC\xC3\x9F" "e.uns"),
              "[DelApp]\r\n~n=Gr\xFC\xDF" "e\r\n~b=Gruesse\r\n\r\n[DelPaths]\r\n~a=C:\\M\xFCller\\Stra\xDF" "e\r\n"
              "~i=Gr\xFC\xDF" "e\r\n~o=~a\r\n~t=\r\n~w=\r\n\r\n[DelFiles]\r\n*.txt=~a\r\nGr\xFC\xDF" "e.uns=~o\r\n\r\n"
              "[DelGroupIcons]\r\nLies mich=~i\r\n\r\n[DelSpecialIcons]\r\n\r\n[DelOptions]\r\n");

    std::string command = RegistryText(kUninstallKey + "Gr\xC3\xBC\xC3\x9F" "e", "UninstallString");
    ASSERT_EQ(RunLine(command + " /S", "C:\\"), 0u) << command;
    EXPECT_FALSE(Exists(app + "\\" + umlautFile));
    EXPECT_FALSE(Exists(Special(CSIDL_PROGRAMS) + "\\Gr\xC3\xBC\xC3\x9F" "e"));
}

// An ASCII script installed into a folder in other letters: the log cannot be
// written in the code page, so it is UTF-8, and the uninstaller reads it. The
// log and the uninstaller go to ~c: ~o=~a would keep the script's own ~a.
TEST(Names, DestinationInOtherLettersComesThroughTheCommandLine) {
    // ~a is plain ASCII, but /D= replaces it. ~o=~c sends the uninstaller and log to the folder
    // that the check below expects under the common program files folder plus ~b.
    const std::string script =
        "[AppName]\r\n~n=Names App\r\n~b=NamesApp\r\n~u=Names App\r\n\r\n[Paths]\r\n~a=C:\\Names\r\n"
        "~i=Names App\r\n~o=~c\r\n\r\n[Files]\r\n*.txt=~a\r\nVazararo.exe=~o\r\n\r\n[GroupIcons]\r\n"
        "Read Me=~i>~a\\readme.txt\r\n\r\n[SpecialIcons]\r\n~s=0\r\n~d=0\r\n~m=0\r\n~r=0\r\n";
    std::string package = Package("names-destination", script, {{"readme.txt", "r"}});
    const std::string app = "C:\\" + kStudio + " " + kSound;
    // The unquoted /D= value contains a blank and is expected to take the rest of the line. On
    // failure, the log's text is printed.
    ASSERT_EQ(RunLine("\"" + driver::JoinPath(package, "Setup.exe") + "\" /S /LOG=C:\\names.log /D=" + app, package), 0u)
        << driver::ReadTextFile("C:\\names.log");
    EXPECT_TRUE(Exists(app + "\\readme.txt"));
    const std::string log = ReadBytes(Special(CSIDL_PROGRAM_FILES_COMMON) + "\\NamesApp\\Names App.uns");
    EXPECT_NE(log.find("\xEF\xBB\xBF[DelApp]\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("~a=" + app + "\r\n"), std::string::npos) << log;
    std::string command = RegistryText(kUninstallKey + "Names App", "UninstallString");
    ASSERT_EQ(RunLine(command + " /S", "C:\\"), 0u) << command;
    // The uninstaller found its way back to the non-Latin destination through the UTF-8 log.
    EXPECT_FALSE(Exists(app + "\\readme.txt"));
}

}  // namespace
