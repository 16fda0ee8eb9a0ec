// Install with the real Setup.exe, then remove with the real Vazararo.exe
// started as the uninstall entry says, and compare what is left.
#include <gtest/gtest.h>
#include <shlobj.h>

#include "uninstaller/exit_code_rules.h"
#include "wizard_session.h"

using namespace wizard;

namespace {

const char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const char kClass[] = "MorvelUninstall";
enum : int { kYes = kNextButtonId, kNo = kCancelButtonId, kList = kSharedBoxId };

// The uninstaller's exit code as the process gives it back.
DWORD Code(int exitCode) { return static_cast<DWORD>(exitCode); }

struct Script {
    std::string n, u, o, a, i = "~n";
    std::string files = "*.*=~a\r\n";
    std::string icons;
    std::string special = "~s=0\r\n~d=0\r\n~m=0\r\n~r=0\r\n";
    std::string options;
    std::string paths;  // further [Paths] lines
};

std::string Text(const Script& s) {
    std::string text = "[AppName]\r\n~n=" + s.n + "\r\n~b=" + s.n + "\r\n";
    if (!s.u.empty()) text += "~u=" + s.u + "\r\n";
    text += "\r\n[Paths]\r\n~a=" + s.a + "\r\n";
    if (s.i != "~n")
        text += "~i=" + s.i + "\r\n";
    else
        text += "~i=" + s.n + "\r\n";
    text += "~o=" + s.o + "\r\n" + s.paths + "\r\n[Files]\r\n" + s.files + "\r\n[GroupIcons]\r\n" + s.icons +
            "\r\n[SpecialIcons]\r\n" + s.special + "\r\n[Options]\r\n" + s.options + "\r\n[0]\r\nWelcome.\r\n";
    return text;
}

void Write(const std::string& path, const std::string& text = "x\r\n") {
    std::string folder = path.substr(0, path.rfind('\\'));
    SHCreateDirectoryExA(nullptr, folder.c_str(), nullptr);
    ASSERT_TRUE(driver::WriteTextFile(path, text)) << path;
}

// Made or changed by the user: written later than the install's log.
void WriteLater(const std::string& path) {
    Write(path, "mine\r\n");
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t = {{now.dwLowDateTime, now.dwHighDateTime}};
    t.QuadPart += 36000000000ull;  // an hour
    FILETIME later = {t.LowPart, t.HighPart};
    SetFileTime(file, nullptr, nullptr, &later);
    CloseHandle(file);
}

// A package with Setup.exe, the uninstaller and the files, installed through
// the wizard's automatic form with the script's check boxes.
// stamp: the last-write time every package file gets, when given.
void Install(const std::string& folder, const Script& script, const std::vector<PackageFile>& files,
             const FILETIME* stamp = nullptr) {
    std::string package = MakePackage(folder, Text(script), {});
    ASSERT_TRUE(driver::CopyFileTo(driver::WindowsPath(VAZARARO_EXE), driver::JoinPath(package, "Vazararo.exe")));
    for (const PackageFile& f : files) {
        Write(driver::JoinPath(package, f.name), f.text);
        HANDLE file = CreateFileA(driver::JoinPath(package, f.name).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (stamp) SetFileTime(file, nullptr, nullptr, stamp);
        CloseHandle(file);
    }
    Session s;
    std::string why;
    ASSERT_TRUE(Start(s, package, "AUTO", &why)) << why;
    WaitForPage(s, kReady);
    auto c = Press(s, kNext, kCompleted);
    ASSERT_EQ(PageShown(c), kCompleted) << Describe(c);
    driver::ClickControl(s.window, kOk);
    ASSERT_TRUE(WaitForEnd(s));
    EXPECT_EQ(s.exitCode, Code(kExitCompleted));
    Stop(s);
}

struct Command {
    std::string exe, arguments;
};

// The "UninstallString" split as Windows splits a command line.
Command EntryCommand(const std::string& entry) {
    std::string value = ReadRegistry(HKEY_LOCAL_MACHINE, kUninstallKey + entry, "UninstallString");
    if (value.empty() || value[0] != '"') return {value, ""};
    size_t close = value.find('"', 1);
    return {value.substr(1, close - 1), value.substr(close + 1)};
}

DWORD RunToEnd(const std::string& exe, const std::string& arguments, const std::string& folder = "C:\\") {
    driver::Process p = driver::StartProgram(exe, arguments, folder);
    DWORD code = 0xFFFF;
    EXPECT_TRUE(driver::WaitForExit(p, driver::kStartTimeoutMs, &code)) << exe << " " << arguments;
    driver::EndProcess(p);
    return code;
}

// Ends the program at the end of a test that stopped early.
struct Running {
    driver::Process p;
    Running(const std::string& exe, const std::string& arguments) : p(driver::StartProgram(exe, arguments, "C:\\")) {}
    ~Running() { driver::EndProcess(p); }
    DWORD Wait() {
        DWORD code = 0xFFFF;
        EXPECT_TRUE(driver::WaitForExit(p, driver::kStepTimeoutMs, &code));
        return code;
    }
};

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string Special(int csidl, const std::string& name) { return SpecialFolder(csidl) + "\\" + name; }

// The uninstaller's copy removes the installed one and its folder just after
// the installed one has ended, and its own file goes as the copy ends.
bool GoneSoon(const std::string& path) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < driver::kStepTimeoutMs; Sleep(100))
        if (!Exists(path)) return true;
    return false;
}

// The copies of the uninstaller in the temporary folder, a folder of its own
// each: the file goes as the copy ends, the emptied folder at the next restart.
std::string TempCopies() {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string found;
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA((std::string(temp) + "Vazararo-*").c_str(), &data);
    for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileA(search, &data)) {
        std::string copy = std::string(temp) + data.cFileName + "\\Vazararo.exe";
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && GetFileAttributesA(copy.c_str()) != INVALID_FILE_ATTRIBUTES)
            found += copy + "\n";
    }
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
    return found;
}

bool NoCopyLeftSoon() {
    for (DWORD start = GetTickCount(); GetTickCount() - start < driver::kStepTimeoutMs; Sleep(100))
        if (TempCopies().empty()) return true;
    return false;
}

// The whole range of one log: ~u set, ~o=~c, sub-folders, exclusions, a help
// file, group icons with the "!" mark, all four special icons, files the user
// made and changed; removed silently, the uninstaller and its folder too,
// without a restart.
TEST(Uninstall, SilentFormRemovesEverythingButTheUsersFiles) {
    Script s;
    s.n = "Full App";
    s.u = "FullEntry";
    s.o = "~c";
    s.a = "C:\\Apps\\Full";
    s.files = "*.*=~a\r\n*.bak=~e\r\nData\\*.*=~a\r\nHelp\\Manual.hlp=~a\r\nVazararo.exe=~o\r\n";
    s.icons = "Read Me=~i>~a\\readme.txt\r\n!Uninstall=~i>~c\\Vazararo.exe\r\n";
    s.special = "~s=1\r\n~d=1\r\n~m=1\r\n~r=1\r\n";
    Install("full", s, {{"readme.txt", "r"}, {"old.bak", "b"}, {"Data\\one.dat", "1"}, {"Help\\Manual.hlp", "h"}});
    const std::string app = "C:\\Apps\\Full\\";
    ASSERT_TRUE(Exists(app + "readme.txt"));
    ASSERT_FALSE(Exists(app + "old.bak")) << "the exclusion kept it out of the install";
    Write(app + "Help\\Manual.GID");  // the help viewer's companion
    Write(app + "old.bak", "the user's own\r\n");
    WriteLater(app + "readme.txt");
    WriteLater(app + "Data\\mine.dat");

    Command command = EntryCommand("FullEntry");
    ASSERT_EQ(command.arguments, "") << "an entry with a name of its own starts the bare uninstaller";
    std::string folder = command.exe.substr(0, command.exe.rfind('\\') + 1);
    EXPECT_EQ(folder, "C:\\Program Files\\Common Files\\Full App\\");
    ASSERT_TRUE(Exists(folder + "Full App.uns"));
    // readme.txt was installed and changed since: it keeps the entry, the log
    // and a record of it, and the run says so with exit 1.
    EXPECT_EQ(RunToEnd(command.exe, "/S /LOG=C:\\full-report.txt"), 1u);
    std::string report = driver::ReadTextFile("C:\\full-report.txt");

    for (const char* gone : {"Data\\one.dat", "Help\\Manual.hlp", "Help\\Manual.GID", "Help"})
        EXPECT_FALSE(Exists(app + gone)) << gone << "\n" << report;
    for (const char* kept : {"readme.txt", "Data\\mine.dat", "old.bak"}) EXPECT_TRUE(Exists(app + kept)) << kept;
    EXPECT_NE(report.find("Kept (changed after the installation): " + app + "readme.txt"), std::string::npos) << report;
    EXPECT_EQ(report.find(app + "Data\\mine.dat"), std::string::npos) << "never recorded, never looked at";
    EXPECT_EQ(report.find("successfully"), std::string::npos) << report;
    EXPECT_NE(report.find("were kept"), std::string::npos) << report;
    EXPECT_FALSE(Exists(SpecialFolder(CSIDL_PROGRAMS) + "\\Full App")) << "the emptied group stays";
    for (int csidl : {CSIDL_STARTUP, CSIDL_DESKTOP, CSIDL_STARTMENU, CSIDL_PROGRAMS})
        EXPECT_FALSE(Exists(Special(csidl, "Read Me.lnk"))) << csidl;
    EXPECT_EQ(ReadRegistry(HKEY_LOCAL_MACHINE, std::string(kUninstallKey) + "FullEntry", "DisplayName"), "FullEntry");
    EXPECT_NE(driver::ReadTextFile(folder + "Full App.unr").find(app + "readme.txt"), std::string::npos);

    // Once the user's change is gone, a second run completes: everything goes.
    DeleteFileA((app + "readme.txt").c_str());
    EXPECT_EQ(RunToEnd(command.exe, "/S /LOG=C:\\full-report-2.txt"), Code(kExitCompleted));
    report = driver::ReadTextFile("C:\\full-report-2.txt");
    EXPECT_NE(report.find("Uninstall successfully completed."), std::string::npos) << report;
    EXPECT_EQ(ReadRegistry(HKEY_LOCAL_MACHINE, std::string(kUninstallKey) + "FullEntry", "DisplayName"), "");
    EXPECT_FALSE(Exists(folder + "Full App.uns"));
    EXPECT_TRUE(GoneSoon(command.exe)) << report;
    EXPECT_TRUE(GoneSoon(folder)) << "Common Files\\Full App, emptied\n" << report;
    EXPECT_TRUE(Exists("C:\\Program Files\\Common Files"));
    EXPECT_TRUE(NoCopyLeftSoon()) << TempCopies();
    EXPECT_EQ(report.find("restart"), std::string::npos) << report;
}

// Version 1 to C:\Apps\V1 and version 2 to C:\Apps\V2 with /D=, one ~o: both
// folders are the installation's. ~o=~a follows /D=. A recorded folder that
// is now a file is left like a full one.
TEST(Uninstall, AnUpgradeToAnotherFolderAndOFollowingD) {
    Script s;
    s.n = "Moved App";
    s.o = "C:\\VendorUninst";
    s.a = "C:\\Apps\\Default";
    s.files = "*.txt=~a\r\nData\\*.*=~a\r\nVazararo.exe=~o\r\n";
    std::string package = MakePackage("moved", Text(s), {});
    ASSERT_TRUE(driver::CopyFileTo(driver::WindowsPath(VAZARARO_EXE), driver::JoinPath(package, "Vazararo.exe")));
    Write(driver::JoinPath(package, "a.txt"), "a");
    Write(driver::JoinPath(package, "old.txt"), "old");
    Write(driver::JoinPath(package, "Data\\d.txt"), "d");
    std::string setup = driver::JoinPath(package, "Setup.exe");
    EXPECT_EQ(RunToEnd(setup, "/S /D=C:\\Apps\\V1", package), 0u);
    DeleteFileA(driver::JoinPath(package, "old.txt").c_str());
    EXPECT_EQ(RunToEnd(setup, "/S /D=C:\\Apps\\V2", package), 0u);
    ASSERT_TRUE(Exists("C:\\Apps\\V1\\old.txt"));
    // A file where the install made a folder: the record's folder line now names a file.
    ASSERT_TRUE(DeleteFileA("C:\\Apps\\V2\\Data\\d.txt"));
    ASSERT_TRUE(RemoveDirectoryA("C:\\Apps\\V2\\Data"));
    Write("C:\\Apps\\V2\\Data");
    EXPECT_EQ(RunToEnd("C:\\VendorUninst\\Vazararo.exe", "/S \"Moved App\" /LOG=C:\\moved-report.txt"),
              Code(kExitCompleted));
    std::string report = driver::ReadTextFile("C:\\moved-report.txt");
    for (const char* gone : {"V1\\a.txt", "V1\\old.txt", "V1\\Data\\d.txt", "V1", "V2\\a.txt", "V2\\Data\\d.txt"})
        EXPECT_FALSE(Exists(std::string("C:\\Apps\\") + gone)) << gone << "\n" << report;
    EXPECT_TRUE(Exists("C:\\Apps\\V2\\Data")) << "the user's file";
    EXPECT_EQ(report.find("ERROR"), std::string::npos) << report;
    EXPECT_FALSE(Exists("C:\\VendorUninst\\Moved App.uns"));

    Script o = s;
    o.n = "Follow App";
    o.o = "~a";
    o.a = "C:\\Apps\\Script Default";
    std::string follow = MakePackage("follow", Text(o), {});
    ASSERT_TRUE(driver::CopyFileTo(driver::WindowsPath(VAZARARO_EXE), driver::JoinPath(follow, "Vazararo.exe")));
    Write(driver::JoinPath(follow, "a.txt"), "a");
    EXPECT_EQ(RunToEnd(driver::JoinPath(follow, "Setup.exe"), "/S /D=C:\\Elsewhere", follow), 0u);
    EXPECT_TRUE(Exists("C:\\Elsewhere\\Follow App.uns"));
    EXPECT_TRUE(Exists("C:\\Elsewhere\\Vazararo.exe"));
    EXPECT_FALSE(Exists("C:\\Apps\\Script Default")) << "a folder nobody chose";
    EXPECT_EQ(EntryCommand("Follow App").exe, "C:\\Elsewhere\\Vazararo.exe");
}

// ~u not set, ~o=~a: the entry starts the uninstaller with the application's
// name; the window asks, removes and shows the result.
TEST(Uninstall, WindowAsksRemovesAndReports) {
    Script s;
    s.n = "Window App";
    s.o = "~a";
    s.a = "C:\\Apps\\Window";
    s.files = "*.txt=~a\r\nVazararo.exe=~o\r\n";
    s.icons = "Read Me=~i>~a\\readme.txt\r\n";
    s.special = "~s=0\r\n~d=1\r\n~m=0\r\n~r=0\r\n";
    Install("window", s, {{"readme.txt", "r"}, {"notes.txt", "n"}});
    Command command = EntryCommand("Window App");
    EXPECT_EQ(command.exe, "C:\\Apps\\Window\\Vazararo.exe");
    EXPECT_EQ(command.arguments, " \"Window App\"");

    Running run(command.exe, command.arguments);
    // The window is the copy's, which the installed uninstaller started.
    HWND window = driver::WaitForWindow(kClass, 0, driver::kStartTimeoutMs);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(driver::WindowText(window), "Window App Uninstall");
    auto c = driver::WaitForControls(window, driver::kStepTimeoutMs, [](const std::vector<driver::Control>& now) {
        return IsVisible(now, kYes) && IsVisible(now, kNo);
    });
    EXPECT_EQ(TextOf(c, kYes), "&Yes");
    EXPECT_EQ(TextOf(c, kNo), "&No");
    Sleep(300);
    driver::SaveScreenshot(window, "uninstall-1-confirm");
    driver::ClickControl(window, kYes);
    c = driver::WaitForControls(window, driver::kStartTimeoutMs,
                                [](const std::vector<driver::Control>& now) { return IsVisible(now, kOk); });
    const driver::Control* box = VisibleControl(c, kSharedId);
    ASSERT_NE(box, nullptr) << Describe(c);
    EXPECT_TRUE(box->style & ES_READONLY);
    EXPECT_NE(box->text.find("Removed C:\\Apps\\Window\\notes.txt"), std::string::npos) << box->text;
    EXPECT_NE(box->text.find("Uninstall successfully completed."), std::string::npos) << box->text;
    Sleep(300);
    driver::SaveScreenshot(window, "uninstall-3-result");
    driver::ClickControl(window, kOk);
    EXPECT_EQ(run.Wait(), Code(kExitCompleted));
    EXPECT_FALSE(Exists("C:\\Apps\\Window\\readme.txt"));
    EXPECT_FALSE(Exists(Special(CSIDL_DESKTOP, "Read Me.lnk")));
    EXPECT_EQ(ReadRegistry(HKEY_LOCAL_MACHINE, std::string(kUninstallKey) + "Window App", "DisplayName"), "");
    EXPECT_TRUE(GoneSoon("C:\\Apps\\Window")) << "the uninstaller with its folder, after the window";
    EXPECT_TRUE(NoCopyLeftSoon()) << TempCopies();
}

// A temporary folder that cannot be written: no copy, so the installed
// uninstaller removes the rest itself and leaves its own file and folder to
// the next restart, which its exit code says.
TEST(Uninstall, WithoutATemporaryFolderTheUninstallerWaitsForARestart) {
    Script s;
    s.n = "Stuck App";
    s.o = "~a";
    s.a = "C:\\Apps\\Stuck";
    s.files = "*.txt=~a\r\nVazararo.exe=~o\r\n";
    Install("stuck", s, {{"readme.txt", "r"}});
    char temp[MAX_PATH] = "", tmp[MAX_PATH] = "";
    GetEnvironmentVariableA("TEMP", temp, MAX_PATH);
    GetEnvironmentVariableA("TMP", tmp, MAX_PATH);
    SetEnvironmentVariableA("TEMP", "C:\\no such folder");
    SetEnvironmentVariableA("TMP", "C:\\no such folder");
    DWORD code = RunToEnd("C:\\Apps\\Stuck\\Vazararo.exe", "/S \"Stuck App\" /LOG=C:\\stuck-report.txt");
    SetEnvironmentVariableA("TEMP", temp);
    SetEnvironmentVariableA("TMP", tmp);
    std::string report = driver::ReadTextFile("C:\\stuck-report.txt");
    EXPECT_EQ(code, Code(kExitRestartNeeded)) << report;
    EXPECT_FALSE(Exists("C:\\Apps\\Stuck\\readme.txt"));
    EXPECT_NE(report.find("Removed at the next restart: C:\\Apps\\Stuck\\Vazararo.exe"), std::string::npos) << report;
    EXPECT_NE(report.find("Removed at the next restart: C:\\Apps\\Stuck\\\r\n"), std::string::npos) << report;
    Sleep(1000);
    EXPECT_TRUE(Exists("C:\\Apps\\Stuck\\Vazararo.exe")) << "a running program's file stays until the restart";
}

// Links planted at the names the copy once had (Vazararo-<pid>.exe in the
// temporary folder) and a program that keeps trying to swap the copy while
// the removal runs: the uninstaller writes through no link and starts nothing
// but its own image, checked.
TEST(Uninstall, TheCopyCanBeNeitherAimedNorSwapped) {
    Script s;
    s.n = "Raced App";
    s.o = "~a";
    s.a = "C:\\Apps\\Raced";
    s.files = "*.txt=~a\r\nVazararo.exe=~o\r\n";
    Install("raced", s, {{"readme.txt", "r"}});
    char tempBuffer[MAX_PATH];
    GetTempPathA(MAX_PATH, tempBuffer);
    const std::string temp = tempBuffer, notes = "C:\\users\\Public\\notes.txt";
    Write(notes, "the user's notes\r\n");
    std::vector<std::string> links;
    for (int pid = 32; pid <= 4096; pid += 4) {
        std::string link = temp + "Vazararo-" + std::to_string(pid) + ".exe";
        if (CreateHardLinkA(link.c_str(), notes.c_str(), nullptr)) links.push_back(link);
    }
    ASSERT_EQ(links.size(), 1017u);

    const std::string racerReport = "C:\\racer-report.txt", stop = "C:\\racer-stop.txt", mark = "C:\\racer-ran.txt";
    driver::Process racer = driver::StartProgram(
        driver::WindowsPath(RACER_EXE),
        "\"" + temp.substr(0, temp.size() - 1) + "\" " + racerReport + " " + stop + " " + mark, "C:\\");
    for (DWORD start = GetTickCount(); !Exists(racerReport) && GetTickCount() - start < driver::kStartTimeoutMs;)
        Sleep(100);
    ASSERT_TRUE(Exists(racerReport)) << "the racer is watching";
    DWORD code = RunToEnd("C:\\Apps\\Raced\\Vazararo.exe", "/S \"Raced App\" /LOG=C:\\raced-report.txt");
    EXPECT_TRUE(GoneSoon("C:\\Apps\\Raced\\Vazararo.exe")) << "the copy has finished";
    Write(stop);
    DWORD racerCode = 0;
    EXPECT_TRUE(driver::WaitForExit(racer, driver::kStepTimeoutMs, &racerCode));
    driver::EndProcess(racer);
    std::string report = driver::ReadTextFile("C:\\raced-report.txt");
    std::string raced = driver::ReadTextFile(racerReport);

    EXPECT_EQ(code, Code(kExitCompleted)) << report << raced;
    EXPECT_NE(report.find("Uninstall successfully completed."), std::string::npos) << report;
    EXPECT_FALSE(Exists("C:\\Apps\\Raced\\readme.txt"));
    EXPECT_FALSE(Exists(mark)) << "the racer's program was started\n" << raced;
    EXPECT_NE(raced.find("saw Vazararo-"), std::string::npos) << "the race was run\n" << raced;
    // Refused while held (error 32); a folder renamed or a file written once
    // the copy has ended, or one the racer put there itself, starts nothing.
    EXPECT_NE(raced.find("rename the copy: refused 32"), std::string::npos) << raced;
    EXPECT_EQ(raced.find("rename the copy: done"), std::string::npos) << raced;
    EXPECT_EQ(driver::ReadTextFile(notes), "the user's notes\r\n");
    size_t untouched = 0;
    for (const std::string& link : links) untouched += driver::ReadTextFile(link) == "the user's notes\r\n";
    EXPECT_EQ(untouched, links.size()) << "the planted links stay as they were";
}

// A record line for a file as the removal compares it: its size and UTC time.
std::string RecordLine(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return "";
    WORD date = 0, time = 0;
    FileTimeToDosDateTime(&data.ftLastWriteTime, &date, &time);
    char line[512];
    wsprintfA(line, "file %lu %04u-%02u-%02u %02u:%02u:%02u %s\r\n", data.nFileSizeLow, 1980 + (date >> 9),
              (date >> 5) & 15, date & 31, time >> 11, (time >> 5) & 63, 2 * (time & 31), path.c_str());
    return line;
}

// ~o=~a in a folder under C:\, which every user may write: a record line for
// a file of the Windows folder with its real size and time, or the log's ~a
// turned to another user's folder with a record line for a file there. The
// digests in the entry show the change: nothing is removed, the changed file
// is named, and the code is the damaged log's; the files as installed still
// remove the product.
TEST(Uninstall, ForgedUninstallDataRemoveNothing) {
    Script s;
    s.n = "PlugA";
    s.o = "~a";
    s.a = "C:\\Plugins\\PlugA";
    s.files = "*.dll=~a\r\nVazararo.exe=~o\r\n";
    Install("forged", s, {{"PlugA.dll", "a"}});
    const std::string victim = "C:\\windows\\victim-system.ini", thesis = "C:\\users\\Public\\Documents\\thesis.txt";
    const std::string log = "C:\\Plugins\\PlugA\\PlugA.uns", record = "C:\\Plugins\\PlugA\\PlugA.unr";
    Write(victim, "[boot]\r\n");
    Write(thesis, "chapter 1\r\n");
    const std::string logText = driver::ReadTextFile(log), recordText = driver::ReadTextFile(record);
    ASSERT_NE(logText.find("~a=C:\\Plugins\\PlugA\r\n"), std::string::npos) << logText;
    std::string movedLog = logText;
    movedLog.replace(movedLog.find("~a=C:\\Plugins\\PlugA\r\n"), 21, "~a=C:\\users\\Public\\Documents\r\n");
    struct Case {
        const char* name;
        std::string log, record, named;
    } cases[] = {
        {"a line for the Windows folder's file", logText, recordText + RecordLine(victim),
         "the uninstall log " + log + " cannot be used: " + record + " was changed or removed after the install"},
        {"the log's ~a moved to another user's folder", movedLog, recordText + RecordLine(thesis),
         "the uninstall log " + log + " cannot be used: " + log + " was changed after the install"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(driver::WriteTextFile(log, c.log));
        ASSERT_TRUE(driver::WriteTextFile(record, c.record));
        EXPECT_EQ(RunToEnd("C:\\Plugins\\PlugA\\Vazararo.exe", "/S PlugA /LOG=C:\\forged-report.txt"), Code(kExitBadLog))
            << c.name;
        std::string report = driver::ReadTextFile("C:\\forged-report.txt");
        EXPECT_NE(report.find(c.named), std::string::npos) << c.name << "\n" << report;
        EXPECT_EQ(driver::ReadTextFile(victim), "[boot]\r\n") << c.name;
        EXPECT_EQ(driver::ReadTextFile(thesis), "chapter 1\r\n") << c.name;
        EXPECT_TRUE(Exists("C:\\Plugins\\PlugA\\PlugA.dll")) << c.name;
        EXPECT_TRUE(Exists(log)) << c.name;
    }
    ASSERT_TRUE(driver::WriteTextFile(log, logText));
    ASSERT_TRUE(driver::WriteTextFile(record, recordText));
    EXPECT_EQ(RunToEnd("C:\\Plugins\\PlugA\\Vazararo.exe", "/S PlugA /LOG=C:\\forged-report.txt"), Code(kExitCompleted))
        << driver::ReadTextFile("C:\\forged-report.txt");
    EXPECT_FALSE(Exists("C:\\Plugins\\PlugA\\PlugA.dll"));
    EXPECT_TRUE(Exists(victim));
    EXPECT_TRUE(Exists(thesis));
}

// Two products install the same runtime.dll (same bytes, same time) into one shared folder (~a=~o):
// the first removal keeps it, as the second product's record names it; the
// second, the last, removes it.
TEST(Uninstall, AFileTwoProductsShareStaysUntilTheLastGoes) {
    SYSTEMTIME may = {2024, 5, 3, 1, 12, 30, 4, 0};
    FILETIME stamp;
    SystemTimeToFileTime(&may, &stamp);
    for (const char* name : {"Shared A", "Shared B"}) {
        Script s;
        s.n = name;
        s.o = "~a";
        s.a = "C:\\Plugins\\Shared";
        s.i = "";
        s.files = std::string("runtime.dll=~a\r\n") + name[7] + ".dll=~a\r\nVazararo.exe=~o\r\n";
        Install(name[7] == 'A' ? "shared-a" : "shared-b", s,
                {{"runtime.dll", "the runtime\r\n"}, {std::string(1, name[7]) + ".dll", name}}, &stamp);
    }
    const std::string folder = "C:\\Plugins\\Shared\\";
    EXPECT_EQ(RunToEnd(folder + "Vazararo.exe", "/S \"Shared A\" /LOG=C:\\shared-a.txt"), Code(kExitCompleted));
    std::string report = driver::ReadTextFile("C:\\shared-a.txt");
    EXPECT_FALSE(Exists(folder + "A.dll")) << report;
    EXPECT_TRUE(Exists(folder + "runtime.dll")) << report;
    EXPECT_NE(report.find("Kept (another installation still uses it): " + folder + "runtime.dll\r\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("Uninstall successfully completed."), std::string::npos) << report;

    EXPECT_EQ(RunToEnd(folder + "Vazararo.exe", "/S \"Shared B\" /LOG=C:\\shared-b.txt"), Code(kExitCompleted));
    report = driver::ReadTextFile("C:\\shared-b.txt");
    EXPECT_FALSE(Exists(folder + "runtime.dll")) << "the last product removes it\n" << report;
    EXPECT_FALSE(Exists(folder + "B.dll")) << report;
}

// Two products, each in a folder of its own, ship different builds of one
// file into a shared folder (~t). In either order both removals complete and
// the last takes the file; a file the user changed afterwards stays with
// both entries.
TEST(Uninstall, AFileTwoProductsShipInDifferentBuildsGoesWithTheLast) {
    const std::string shared = "C:\\Common\\Shared\\shared.dll";
    const char kLeftStamps[] = "SOFTWARE\\MorvelSetup\\SharedFiles";
    SYSTEMTIME may = {2024, 5, 5, 3, 12, 30, 4, 0}, june = {2024, 6, 6, 7, 9, 0, 0, 0};
    FILETIME older, newer;
    SystemTimeToFileTime(&may, &older);
    SystemTimeToFileTime(&june, &newer);
    struct Case {
        const char* name;
        bool firstInstalledGoesFirst;
        bool userChanges;
    } cases[] = {
        {"Builds 1", true, false},
        {"Builds 2", false, false},
        {"Builds 3", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string products[2] = {std::string(c.name) + " A", std::string(c.name) + " B"};
        for (int k = 0; k < 2; ++k) {
            Script s;
            s.n = products[k];
            s.o = "~a";
            s.a = "C:\\Apps\\" + products[k];
            s.i = "";
            s.paths = "~t=C:\\Common\\Shared\r\n";
            s.files = "shared.dll=~t\r\nown.dll=~a\r\nVazararo.exe=~o\r\n";
            Install(products[k], s, {{"shared.dll", k ? "build 2 of the shared file\r\n" : "build 1\r\n"}, {"own.dll", products[k]}},
                    k ? &newer : &older);
        }
        ASSERT_EQ(driver::ReadTextFile(shared), "build 2 of the shared file\r\n");
        if (c.userChanges) WriteLater(shared);
        int first = c.firstInstalledGoesFirst ? 0 : 1;
        for (int k : {first, 1 - first}) {
            Command command = EntryCommand(products[k]);
            std::string report = "C:\\" + products[k] + ".txt";
            DWORD code = RunToEnd(command.exe, "/S" + command.arguments + " /LOG=\"" + report + "\"");
            report = driver::ReadTextFile(report);
            bool last = k != first;
            EXPECT_EQ(code, Code(c.userChanges ? kExitWithErrors : kExitCompleted)) << products[k] << "\n" << report;
            EXPECT_EQ(report.find("changed after the installation") != std::string::npos, c.userChanges) << report;
            EXPECT_EQ(ReadRegistry(HKEY_LOCAL_MACHINE, kUninstallKey + products[k], "DisplayName").empty(), !c.userChanges)
                << report;
            EXPECT_FALSE(Exists("C:\\Apps\\" + products[k] + "\\own.dll")) << report;
            if (c.userChanges) {
                EXPECT_EQ(driver::ReadTextFile(shared), "mine\r\n") << report;
            } else if (!last) {
                EXPECT_EQ(driver::ReadTextFile(shared), "build 2 of the shared file\r\n") << report;
                EXPECT_NE(report.find("Kept (another installation still uses it): " + shared + "\r\n"), std::string::npos)
                    << report;
            } else {
                EXPECT_FALSE(Exists(shared)) << "the last product removes it\n" << report;
                EXPECT_EQ(ReadRegistry(HKEY_LOCAL_MACHINE, kLeftStamps, shared), "") << "nothing left behind";
            }
        }
        DeleteFileA(shared.c_str());
    }
}

// ~o=~w and ~z=1: a file held open cannot go; the rest does, exit code 1.
TEST(Uninstall, FileInUseIsAnErrorLineAndTheRestIsRemoved) {
    Script s;
    s.n = "Busy App";
    s.o = "~w";
    s.a = "C:\\Apps\\Busy";
    s.files = "*.txt=~a\r\n";
    s.icons = "Read Me=~i>~a\\readme.txt\r\n";
    s.options = "~z=1\r\n";
    Install("busy", s, {{"readme.txt", "r"}, {"notes.txt", "n"}});
    ASSERT_FALSE(Exists(SpecialFolder(CSIDL_PROGRAMS) + "\\Busy App")) << "~z=1 makes no shortcuts";
    ASSERT_TRUE(driver::CopyFileTo(driver::WindowsPath(VAZARARO_EXE), "C:\\windows\\Vazararo.exe"));
    HANDLE held = CreateFileA("C:\\Apps\\Busy\\notes.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    Command command = EntryCommand("Busy App");
    EXPECT_EQ(command.exe, "C:\\windows\\Vazararo.exe");
    EXPECT_EQ(RunToEnd(command.exe, "/S" + command.arguments + " /LOG=C:\\busy-report.txt"), Code(kExitWithErrors));
    CloseHandle(held);
    std::string report = driver::ReadTextFile("C:\\busy-report.txt");
    EXPECT_NE(report.find("ERROR: C:\\Apps\\Busy\\notes.txt: "), std::string::npos) << report;
    EXPECT_NE(report.find("Uninstall completed with errors."), std::string::npos) << report;
    EXPECT_FALSE(Exists("C:\\Apps\\Busy\\readme.txt"));
    EXPECT_TRUE(Exists("C:\\Apps\\Busy\\notes.txt"));
    // What is left stays findable: the log, the entry and a record of the rest.
    EXPECT_TRUE(Exists("C:\\windows\\Busy App.uns"));
    EXPECT_EQ(ReadRegistry(HKEY_LOCAL_MACHINE, std::string(kUninstallKey) + "Busy App", "DisplayName"), "Busy App");
    std::string left = driver::ReadTextFile("C:\\windows\\Busy App.unr");
    EXPECT_NE(left.find(" C:\\Apps\\Busy\\notes.txt\r\n"), std::string::npos) << left;
    EXPECT_EQ(left.find("readme.txt"), std::string::npos) << left;

    EXPECT_EQ(RunToEnd(command.exe, "/S" + command.arguments + " /LOG=C:\\busy-report.txt"), 0u)
        << driver::ReadTextFile("C:\\busy-report.txt");
    EXPECT_FALSE(Exists("C:\\Apps\\Busy\\notes.txt"));
    EXPECT_FALSE(Exists("C:\\Apps\\Busy")) << "the folder the install made";
    EXPECT_FALSE(Exists("C:\\windows\\Busy App.uns"));
    EXPECT_FALSE(Exists("C:\\windows\\Busy App.unr"));
    EXPECT_EQ(ReadRegistry(HKEY_LOCAL_MACHINE, std::string(kUninstallKey) + "Busy App", "DisplayName"), "");
    EXPECT_TRUE(Exists("C:\\windows")) << "never the Windows folder";
}

// Files of other vendors and of the user in the folders an install wrote to,
// a later install into the same folder, a kept file's backup, a sub-folder the
// log does not name and a log folder no file went to: the removal takes what
// this installation wrote, and the folders it made, and nothing else.
TEST(Uninstall, OnlyWhatTheInstallWroteGoes) {
    Write("C:\\Plugins\\Other.dll", "another vendor's\r\n");
    Write("C:\\Plugins\\Settings.ini", "the user's\r\n");
    Write("C:\\Plugins\\Readme.txt", "the user's\r\n");
    Script a;
    a.n = "Plug A";
    a.o = "C:\\Vendor\\Product\\Logs";
    a.a = "C:\\Plugins";
    a.files = "*.dll=~a\r\n^Settings.ini=~a\r\nReadme.txt=~a\\Morvel\r\n";
    a.icons = "Read Me=~i>~a\\Morvel\\Readme.txt\r\n";
    Install("plug-a", a, {{"PlugA.dll", "a"}, {"Settings.ini", "defaults"}, {"Readme.txt", "r"}});
    ASSERT_TRUE(Exists("C:\\Plugins\\Settings_backup_0.ini"));
    ASSERT_TRUE(Exists("C:\\Plugins\\Morvel\\Readme.txt"));
    Script b = a;
    b.n = "Plug B";
    b.o = "C:\\Vendor\\B";
    b.files = "*.dll=~a\r\n";
    b.icons = "";
    Install("plug-b", b, {{"PlugB.dll", "b"}});

    const std::string log = "C:\\Vendor\\Product\\Logs\\Plug A.uns";
    ASSERT_TRUE(Exists(log)) << "the install makes the log's folder";
    ASSERT_TRUE(driver::CopyFileTo(driver::WindowsPath(VAZARARO_EXE), "C:\\Plugins-Vazararo.exe"));
    EXPECT_EQ(RunToEnd("C:\\Plugins-Vazararo.exe", "/S \"" + log + "\" /LOG=C:\\plug-report.txt"), 0u);
    std::string report = driver::ReadTextFile("C:\\plug-report.txt");
    for (const char* gone : {"PlugA.dll", "Settings_backup_0.ini", "Morvel\\Readme.txt", "Morvel"})
        EXPECT_FALSE(Exists(std::string("C:\\Plugins\\") + gone)) << gone << "\n" << report;
    for (const char* stays : {"Other.dll", "PlugB.dll", "Settings.ini", "Readme.txt"})
        EXPECT_TRUE(Exists(std::string("C:\\Plugins\\") + stays)) << stays << "\n" << report;
    EXPECT_EQ(driver::ReadTextFile("C:\\Plugins\\Settings.ini"), "the user's\r\n");
    EXPECT_FALSE(Exists("C:\\Vendor\\Product")) << "the chain the install made\n" << report;
    EXPECT_TRUE(Exists("C:\\Vendor\\B\\Plug B.uns"));
    EXPECT_FALSE(Exists(SpecialFolder(CSIDL_PROGRAMS) + "\\Plug A"));
}

// Version 2 over version 1 without v1's lines, a program group named StartUp,
// "~y=u" in the silent form; then a damaged record and a missing one.
TEST(Uninstall, UpgradesMergeAndTheSilentFormStartsNothing) {
    Script v1;
    v1.n = "Ver App";
    v1.o = "~a";
    v1.a = "C:\\Ver";
    v1.i = "StartUp";
    v1.files = "Tool.exe=~a\r\nOld.txt=~a\r\nShared.txt=~a\r\nVazararo.exe=~o\r\n";
    v1.icons = "Tool=~i>~a\\Tool.exe\r\n";
    v1.options = "~y=u\r\n";
    Install("ver-1", v1, {{"Tool.exe", "not a program"}, {"Old.txt", "1"}, {"Shared.txt", "1"}});
    Script v2 = v1;
    v2.files = "Tool.exe=~a\r\nShared.txt=~a\r\nNew\\New.txt=~a\r\nVazararo.exe=~o\r\n";
    Install("ver-2", v2, {{"Tool.exe", "not a program"}, {"Shared.txt", "version 2"}, {"New\\New.txt", "2"}});
    std::string record = driver::ReadTextFile("C:\\Ver\\Ver App.unr");
    EXPECT_EQ(record.rfind("InstallRecord 2\r\n", 0), 0u) << record;
    EXPECT_EQ(record.find("Shared.txt"), record.rfind("Shared.txt")) << "once\n" << record;
    std::string startup = SpecialFolder(CSIDL_STARTUP);
    ASSERT_TRUE(Exists(startup + "\\Tool.lnk"));

    Command command = EntryCommand("Ver App");
    EXPECT_EQ(RunToEnd(command.exe, "/S" + command.arguments + " /LOG=C:\\ver-report.txt"), 0u);
    std::string report = driver::ReadTextFile("C:\\ver-report.txt");
    EXPECT_EQ(report.find("Starting"), std::string::npos) << report;
    for (const char* gone : {"Tool.exe", "Old.txt", "Shared.txt", "New\\New.txt", "New"})
        EXPECT_FALSE(Exists(std::string("C:\\Ver\\") + gone)) << gone << "\n" << report;
    EXPECT_FALSE(Exists(startup + "\\Tool.lnk"));
    EXPECT_TRUE(Exists(startup)) << "the Startup folder stays, even empty";

    // A record damaged or removed since the install no longer matches the
    // entry's digest: nothing goes, the record is named, and the code is the
    // damaged log's (removing it would hand the removal to the log's patterns).
    Script d = v1;
    d.n = "Damaged App";
    d.a = "C:\\Damaged";
    d.i = "Damaged App";
    d.files = "*.txt=~a\r\nVazararo.exe=~o\r\n";
    d.icons = "";
    d.options = "";
    Install("damaged", d, {{"a.txt", "a"}});
    Write("C:\\Damaged\\Damaged App.unr", "InstallRecord 1\r\nfile 1 C:\\Damaged\\a.txt\r\n");
    EXPECT_EQ(RunToEnd("C:\\Damaged\\Vazararo.exe", "/S \"Damaged App\" /LOG=C:\\damaged-report.txt"), Code(kExitBadLog));
    EXPECT_NE(driver::ReadTextFile("C:\\damaged-report.txt").find("Damaged App.unr was changed or removed"),
              std::string::npos);
    EXPECT_TRUE(Exists("C:\\Damaged\\a.txt"));
    EXPECT_TRUE(Exists("C:\\Damaged\\Damaged App.uns"));
    DeleteFileA("C:\\Damaged\\Damaged App.unr");
    EXPECT_EQ(RunToEnd("C:\\Damaged\\Vazararo.exe", "/S \"Damaged App\""), Code(kExitBadLog));
    EXPECT_TRUE(Exists("C:\\Damaged\\a.txt"));
}

// A log without a record, as an older installer left it (its entry without
// digests), whose lines try to reach the drive's root and the system's
// folders in other spellings.
TEST(Uninstall, ALogAloneIsRefusedInEverySpellingOfASharedFolder) {
    Write("C:\\canary.txt");
    Write("C:\\windows\\canary.txt");
    Write("C:\\windows\\system32\\canary.txt");
    Write("C:\\Odd\\Odd.uns",
          "[DelApp]\r\n~n=Odd\r\n\r\n[DelPaths]\r\n~a=C:\\.\r\n~i=\r\n~o=C:\\Odd\r\n~t=\\\\?\\C:\\windows\\system32\r\n"
          "~w=C:/windows.\r\n\r\n[DelFiles]\r\n*.txt=~a\r\n.\\*.txt=~w\r\nsystem32\\.\\*.txt=~w\r\n*.txt=~t\r\n"
          "Odd.uns=~o\r\n\r\n[DelSpecialIcons]\r\n\r\n[DelOptions]\r\n");
    ASSERT_TRUE(driver::CopyFileTo(driver::WindowsPath(VAZARARO_EXE), "C:\\Odd\\Vazararo.exe"));
    HKEY entry;
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, (std::string(kUninstallKey) + "Odd").c_str(), &entry), ERROR_SUCCESS);
    RegSetValueExA(entry, "UninstallString", 0, REG_SZ, reinterpret_cast<const BYTE*>("C:\\Odd\\Vazararo.exe Odd"), 24);
    RegCloseKey(entry);
    EXPECT_EQ(RunToEnd("C:\\Odd\\Vazararo.exe", "/S Odd /LOG=C:\\odd-report.txt"), 1u);
    std::string report = driver::ReadTextFile("C:\\odd-report.txt");
    for (const char* canary : {"C:\\canary.txt", "C:\\windows\\canary.txt", "C:\\windows\\system32\\canary.txt"})
        EXPECT_TRUE(Exists(canary)) << canary << "\n" << report;
    size_t errors = 0;
    for (size_t at = report.find("ERROR: "); at != std::string::npos; at = report.find("ERROR: ", at + 1)) ++errors;
    EXPECT_EQ(errors, 4u) << "one for each line\n" << report;
    EXPECT_TRUE(Exists("C:\\Odd\\Odd.uns")) << "refusals are errors: the log stays";
}

// Two applications share the uninstaller's folder: started bare, it lists them.
TEST(Uninstall, SeveralLogsAreOfferedByName) {
    for (const char* name : {"First App", "Second App"}) {
        Script s;
        s.n = name;
        s.o = "C:\\Shared";
        s.a = std::string("C:\\Apps\\") + name;
        s.i = "";
        s.files = "*.txt=~a\r\nVazararo.exe=~o\r\n";
        s.icons = "Read Me=~i>~a\\readme.txt\r\n";
        Install(name[0] == 'F' ? "first" : "second", s, {{"readme.txt", "r"}});
    }
    EXPECT_TRUE(Exists(SpecialFolder(CSIDL_PROGRAMS) + "\\Read Me.lnk")) << "no group: the Programs folder itself";
    Running run("C:\\Shared\\Vazararo.exe", "");
    HWND window = driver::WaitForWindow(kClass, 0, driver::kStartTimeoutMs);
    ASSERT_NE(window, nullptr);
    auto c = driver::WaitForControls(window, driver::kStepTimeoutMs,
                                     [](const std::vector<driver::Control>& now) { return IsVisible(now, kList); });
    HWND list = VisibleControl(c, kSharedId) ? VisibleControl(c, kSharedId)->handle : nullptr;
    ASSERT_NE(list, nullptr) << Describe(c);
    ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    // Wide: Wine hands another process's list text over as UTF-16.
    wchar_t chosen[64] = L"";
    SendMessageW(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(chosen));
    EXPECT_STREQ(chosen, L"Second App");
    Sleep(300);
    driver::SaveScreenshot(window, "uninstall-0-choose");
    driver::ClickControl(window, kNext);
    driver::WaitForControls(window, driver::kStepTimeoutMs, [](const std::vector<driver::Control>& now) {
        return TextOf(now, kYes) == "&Yes" && IsVisible(now, kYes);
    });
    EXPECT_EQ(driver::WindowText(window), "Second App Uninstall");
    driver::ClickControl(window, kYes);
    driver::WaitForControls(window, driver::kStartTimeoutMs,
                            [](const std::vector<driver::Control>& now) { return IsVisible(now, kOk); });
    driver::ClickControl(window, kOk);
    EXPECT_EQ(run.Wait(), Code(kExitCompleted));
    EXPECT_FALSE(Exists("C:\\Apps\\Second App\\readme.txt"));
    EXPECT_TRUE(Exists("C:\\Apps\\First App\\readme.txt"));
    EXPECT_TRUE(Exists("C:\\Shared\\First App.uns"));
    EXPECT_FALSE(Exists("C:\\Shared\\Second App.uns"));
    EXPECT_TRUE(Exists("C:\\Shared\\Vazararo.exe")) << "still needed by the first";

    // No at the question: nothing happens, and the code says so.
    Running again("C:\\Shared\\Vazararo.exe", "\"First App\"");
    ASSERT_TRUE(driver::WaitForWindowGone(window, driver::kStepTimeoutMs));
    window = driver::WaitForWindow(kClass, 0, driver::kStartTimeoutMs);
    ASSERT_NE(window, nullptr);
    driver::WaitForControls(window, driver::kStepTimeoutMs,
                            [](const std::vector<driver::Control>& now) { return IsVisible(now, kNo); });
    driver::ClickControl(window, kNo);
    EXPECT_EQ(again.Wait(), Code(kExitCancelled));
    EXPECT_TRUE(Exists("C:\\Apps\\First App\\readme.txt"));
    EXPECT_TRUE(Exists("C:\\Shared\\First App.uns"));
}

// A log that is missing or not a log: a clear answer, its own exit code, nothing removed.
TEST(Uninstall, MissingOrDamagedLogRemovesNothing) {
    CreateDirectoryA("C:\\Lone", nullptr);
    ASSERT_TRUE(driver::CopyFileTo(driver::WindowsPath(VAZARARO_EXE), "C:\\Lone\\Vazararo.exe"));
    Write("C:\\Lone\\keep.txt");
    EXPECT_EQ(RunToEnd("C:\\Lone\\Vazararo.exe", "/S \"No App\" /LOG=C:\\lone-report.txt"), Code(kExitNoLog));
    EXPECT_NE(driver::ReadTextFile("C:\\lone-report.txt").find("ERROR: no uninstall log C:\\Lone\\No App.uns"),
              std::string::npos);
    Write("C:\\Lone\\Broken.uns", "[DelApp]\r\n~n=Broken\r\n[DelFiles]\r\n*.*=~a\r\n");
    EXPECT_EQ(RunToEnd("C:\\Lone\\Vazararo.exe", "/S Broken"), Code(kExitBadLog));
    EXPECT_TRUE(Exists("C:\\Lone\\keep.txt"));
    EXPECT_TRUE(Exists("C:\\Lone\\Broken.uns"));

    // In its window: a message, and the same code.
    DeleteFileA("C:\\Lone\\Broken.uns");
    Running run("C:\\Lone\\Vazararo.exe", "");
    HWND box = driver::WaitForDialog(run.p.id, driver::kStartTimeoutMs);
    ASSERT_NE(box, nullptr);
    std::string message;
    // The box can be found before its text is in place.
    for (DWORD start = GetTickCount(); message.empty() && GetTickCount() - start < driver::kStepTimeoutMs; Sleep(100))
        message = driver::DialogMessage(box);
    EXPECT_NE(message.find("No uninstall log (*.uns) was found in C:\\Lone\\."), std::string::npos) << message;
    EXPECT_TRUE(Answer(box, IDOK));
    EXPECT_EQ(run.Wait(), Code(kExitNoLog));
}

}  // namespace

// A deployment system runs QuietUninstallString as it stands, parsed as a
// prompt parses it: folders with blanks, an entry named apart from ~n.
TEST(Uninstall, QuietUninstallStringRemovesSilentlyAsItStands) {
    Script s;
    s.n = "Quiet App";
    s.u = "Quiet Entry";
    s.o = "C:\\Apps\\Quiet Uninstall";
    s.a = "C:\\Apps\\Quiet App";
    s.files = "readme.txt=~a\r\nVazararo.exe=~o\r\n";
    Install("quiet", s, {{"readme.txt", "r"}});
    ASSERT_TRUE(Exists("C:\\Apps\\Quiet App\\readme.txt"));
    std::string command = ReadRegistry(HKEY_LOCAL_MACHINE, std::string(kUninstallKey) + "Quiet Entry",
                                       "QuietUninstallString");
    ASSERT_EQ(command, "\"C:\\Apps\\Quiet Uninstall\\Vazararo.exe\" /S \"Quiet App\"");

    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, "C:\\", &startup, &process));
    CloseHandle(process.hThread);
    DWORD code = 0xFFFF;
    EXPECT_EQ(WaitForSingleObject(process.hProcess, driver::kStartTimeoutMs), WAIT_OBJECT_0);
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    EXPECT_EQ(code, 0u);
    EXPECT_FALSE(Exists("C:\\Apps\\Quiet App\\readme.txt"));
    EXPECT_FALSE(Exists("C:\\Apps\\Quiet App"));
    for (const char* value : {"DisplayName", "QuietUninstallString", "EstimatedSize"})
        EXPECT_EQ(ReadRegistry(HKEY_LOCAL_MACHINE, std::string(kUninstallKey) + "Quiet Entry", value), "") << value;
}
