// A plug-in's whole life through the real Setup.exe and Vazararo.exe, as a
// vendor ships it and users and administrators meet it. Each row: a sibling
// plug-in of the same vendor that ships its own build of one shared file;
// release 1 of the plug-in in the README's form (~a=~v\~b, ~o=~c, ~x=auto,
// its VST3 file in ~k\VST3); release 2 with one file changed, one added, one
// dropped (which release 2 itself removes in the rows with ~d=1) and the
// plug-in's DLL held by a host, in the window or silent with
// /D= naming release 1's folder (without its drive in the 32-bit rows); the
// host closed; both products removed as their entries' UninstallString
// starts the uninstaller, the newer first. The packages lie on a drive of
// their own (D:, a stick), from which Setup starts. Every row ends with the
// files and the registry as they were before its first install, apart from
// what the restart finishes: lifecycle_test.sh runs the rows of one kind of
// Windows in a prefix of that kind and restarts it between a row's two
// parts, UntilTheRestart and AfterTheRestart.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstdlib>
#include <iterator>
#include <ostream>
#include <vector>

#include "machine.h"
#include "startup/exit_code_rules.h"
#include "uninstaller/exit_code_rules.h"
#include "wizard_session.h"

using namespace wizard;
using driver::Found;
using driver::Machine;

namespace {

const char kUninstallRoot[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const char kRestartLine[] = "Installation completed; files in use are replaced when Windows restarts.";
const char kUninstallClass[] = "MorvelUninstall";
enum : int { kYes = kNextButtonId };

enum class Release2 { Window, SilentWithD };
// The sibling is installed before release 1 (and removed last), or after it
// (and removed first): the newer product goes first, so that each removes
// the folders it made, in either order of the two removals.
enum class Sibling { Older, Newer };

struct Row {
    const char* name;  // begins with the prefix kind, which lifecycle_test.sh picks the rows by
    bool windows64;
    const char* code;  // names the row's products, so that rows sharing a prefix never meet
    bool rollback;     // [Options] ~r=1
    bool dropping;     // [Options] ~d=1: release 2 removes the file it no longer ships
    Release2 release2;
    // /D= names release 1's folder without its drive (as "\Program Files\Vst\X"),
    // else with it.
    bool driveless;
    Sibling sibling;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

const Row kRows[] = {
    {"Windows32_WindowWithoutRollback", false, "A", false, false, Release2::Window, false, Sibling::Older},
    {"Windows32_WindowWithRollback", false, "B", true, true, Release2::Window, false, Sibling::Newer},
    {"Windows32_SilentWithoutRollback", false, "C", false, true, Release2::SilentWithD, true, Sibling::Newer},
    {"Windows32_SilentWithRollback", false, "D", true, false, Release2::SilentWithD, true, Sibling::Older},
    {"Windows64_WindowWithoutRollback", true, "E", false, true, Release2::Window, false, Sibling::Newer},
    {"Windows64_WindowWithRollback", true, "F", true, false, Release2::Window, false, Sibling::Older},
    {"Windows64_SilentWithoutRollback", true, "G", false, false, Release2::SilentWithD, false, Sibling::Older},
    {"Windows64_SilentWithRollback", true, "H", true, true, Release2::SilentWithD, false, Sibling::Newer},
};

bool In64BitPrefix() {
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

// The README's form puts everything into the mode's folders, which are
// C:\Program Files on both kinds of Windows with ~x=auto.
const char kProgramFiles[] = "C:\\Program Files";
const char kCommonFiles[] = "C:\\Program Files\\Common Files";

struct File {
    std::string name, text;
    std::string letter;  // the [Files] line's folder
};

struct Product {
    std::string name, base, vendorFolder;
    std::string Folder() const { return std::string(kProgramFiles) + "\\Vst\\" + base; }
    std::string Path(const std::string& file) const { return Folder() + "\\" + file; }
    std::string UninstallerFolder() const { return std::string(kCommonFiles) + "\\" + base; }
    std::string Key() const { return std::string(kUninstallRoot) + "\\" + name; }
    std::string Vst3() const { return std::string(kCommonFiles) + "\\VST3\\" + base + ".vst3"; }
    std::string Shared() const { return std::string(kCommonFiles) + "\\" + vendorFolder + "\\Shared.dll"; }
};

Product Reverb(const Row& row) { return {std::string("Reverb ") + row.code, std::string("Reverb") + row.code, std::string("Morvel") + row.code}; }
Product Delay(const Row& row) { return {std::string("Delay ") + row.code, std::string("Delay") + row.code, std::string("Morvel") + row.code}; }

std::vector<File> Release1Files(const Product& p) {
    return {{p.base + ".dll", p.base + ".dll, release 1\r\n", "~a"},
            {"Readme.txt", "Read me, release 1\r\n", "~a"},
            {"Old.txt", "only in release 1\r\n", "~a"},
            {p.base + ".vst3", "VST3 plug-in\r\n", "~k\\VST3"},
            {"Shared.dll", "shared, the reverb's build\r\n", "~t"}};
}

// The DLL changed (and held), the read-me changed, New.txt added, Old.txt dropped.
std::vector<File> Release2Files(const Product& p) {
    return {{p.base + ".dll", p.base + ".dll, release 2: longer than the first\r\n", "~a"},
            {"Readme.txt", "Read me, release 2\r\n", "~a"},
            {"New.txt", "new in release 2\r\n", "~a"},
            {p.base + ".vst3", "VST3 plug-in\r\n", "~k\\VST3"},
            {"Shared.dll", "shared, the reverb's build\r\n", "~t"}};
}

std::vector<File> SiblingFiles(const Product& p) {
    return {{p.base + ".dll", p.base + ".dll\r\n", "~a"}, {"Shared.dll", "shared, the delay's own build\r\n", "~t"}};
}

std::string TextOf(const std::vector<File>& files, const std::string& name) {
    for (const File& f : files)
        if (f.name == name) return f.text;
    return "";
}

// The README's worked form: ~a=~v\~b, the uninstaller in ~c, a vendor folder
// below Common Files as ~t for the file both plug-ins ship, a group icon.
std::string Script(const Product& p, const std::vector<File>& files, const std::string& version, bool rollback,
                   bool dropping, bool readMe) {
    std::string text = "[AppName]\r\n~n=" + p.name + "\r\n~b=" + p.base + "\r\n~u=" + p.name +
                       "\r\n\r\n[Version]\r\n~v=" + version + "\r\n~p=Morvel Audio\r\n\r\n[Paths]\r\n~a=~v\\~b\r\n~i=" +
                       p.name + "\r\n~o=~c\r\n~t=~k\\" + p.vendorFolder + "\r\n\r\n[Files]\r\n";
    for (const File& f : files) text += f.name + "=" + f.letter + "\r\n";
    text += "Vazararo.exe=~o\r\n\r\n[GroupIcons]\r\n";
    if (readMe) text += "Read Me=~i>~a\\Readme.txt\r\n";
    text += "\r\n[SpecialIcons]\r\n~s=h\r\n~d=0\r\n~m=0\r\n~r=0\r\n\r\n[Options]\r\n~x=auto\r\n~z=0\r\n";
    if (rollback) text += "~r=1\r\n";
    if (dropping) text += "~d=1\r\n";
    return text + "\r\n[0]\r\nWelcome to " + p.name + ".\r\n";
}

// A package folder on the stick: Setup.exe, the uninstaller, the script, the files.
std::string Package(const std::string& folder, const std::string& script, const std::vector<File>& files) {
    SHCreateDirectoryExA(nullptr, folder.c_str(), nullptr);
    EXPECT_TRUE(driver::CopyFileTo(driver::SetupExePath(), driver::JoinPath(folder, "Setup.exe")));
    EXPECT_TRUE(driver::CopyFileTo(driver::WindowsPath(VAZARARO_EXE), driver::JoinPath(folder, "Vazararo.exe")));
    EXPECT_TRUE(driver::WriteTextFile(driver::JoinPath(folder, "Setup.isu"), script));
    for (const File& f : files) EXPECT_TRUE(driver::WriteTextFile(driver::JoinPath(folder, f.name), f.text));
    return folder;
}

std::string Stick() {
    const char* stick = std::getenv("E2E_STICK");
    return stick ? stick : "";
}

// What the rows compare: every file of C: but the Windows folder, the whole
// stick, the uninstall entries (keys and values) and the values of the
// engine's own key in both registry views, and the renames waiting for the
// restart. The engine's own keys are its bookkeeping, not a product's: the
// journal proofs' key (since ~r=1 came) and the shared files' stamps' key
// stay, emptied, once made.
Machine Look() {
    Machine machine;
    driver::Walk("C:", machine);
    driver::Walk(Stick(), machine);
    struct View {
        REGSAM view;
        const char* tag;
    };
    std::vector<View> views = {{0, ""}};
    if (In64BitPrefix()) views = {{KEY_WOW64_64KEY, "64"}, {KEY_WOW64_32KEY, "32"}};
    for (const View& v : views) {
        driver::Tree(kUninstallRoot, machine, v.view, v.tag);
        driver::Tree("SOFTWARE\\MorvelSetup", machine, v.view, v.tag, false);
    }
    machine[driver::kPendingRenamesItem] = driver::PendingRenames();
    return machine;
}

// The differences that no waiting rename explains: a rename's source and
// target go or change at the restart, and so does the list itself.
std::string NotLeftToTheRestart(Machine before, Machine after) {
    std::string renames = after[driver::kPendingRenamesItem];
    std::vector<std::string> named = {driver::kPendingRenamesItem};
    for (size_t at = 0, end; (end = renames.find('\n', at)) != std::string::npos; at = end + 1) {
        std::string line = renames.substr(at, end - at);
        size_t arrow = line.find(" -> ");
        for (std::string name : {line.substr(0, arrow), line.substr(arrow + 4)}) {
            if (!name.empty() && name[0] == '!') name.erase(0, 1);
            if (name.rfind("\\??\\", 0) == 0) name.erase(0, 4);
            if (!name.empty()) named.push_back(name);
        }
    }
    for (Machine* look : {&before, &after})
        for (auto item = look->begin(); item != look->end();) {
            bool waits = false;
            for (const std::string& name : named) waits = waits || _stricmp(name.c_str(), item->first.c_str()) == 0;
            item = waits ? look->erase(item) : std::next(item);
        }
    return driver::Differences(before, after);
}

std::string ReadView(const std::string& key, const std::string& value) {
    HKEY opened;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &opened) != ERROR_SUCCESS)
        return "";
    char data[1024] = "";
    DWORD size = sizeof data - 1;
    LONG result = RegQueryValueExA(opened, value.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(opened);
    return result == ERROR_SUCCESS ? std::string(data) : std::string();
}

std::string LastLine(const std::string& text) {
    size_t end = text.find_last_not_of("\r\n");
    if (end == std::string::npos) return "";
    size_t start = text.find_last_of("\r\n", end);
    start = start == std::string::npos ? 0 : start + 1;
    return text.substr(start, end - start + 1);
}

using driver::Ended;
using driver::RunToEnd;

class Lifecycle : public testing::TestWithParam<Row> {
  protected:
    void SetUp() override {
        if (Stick().empty()) GTEST_SKIP() << "needs the stick drive that lifecycle_test.sh maps (E2E_STICK)";
        row_ = GetParam();
        if (row_.windows64 != In64BitPrefix()) GTEST_SKIP() << "a row for the other kind of Windows";
        reverb_ = Reverb(row_);
        delay_ = Delay(row_);
        snapshot_ = driver::JoinPath(driver::WindowsPath(std::getenv("E2E_SCRATCH")), std::string(row_.name) + ".machine");
    }

    std::string NextLog() {
        return driver::JoinPath(driver::ScratchFolder(std::string(row_.name) + " log " + std::to_string(++runs_)),
                                "report.txt");
    }

    void Install(const std::string& package, const std::string& what) {
        std::string log = NextLog();
        Ended run = RunToEnd(driver::JoinPath(package, "Setup.exe"), "/S /LOG=\"" + log + "\"", package);
        EXPECT_TRUE(run.ended) << what << " did not end";
        EXPECT_EQ(run.exitCode, static_cast<DWORD>(kExitCompleted)) << what << "\n" << driver::ReadTextFile(log);
    }

    void ExpectRelease1() {
        for (const File& f : Release1Files(reverb_)) {
            if (f.letter != "~a") continue;
            EXPECT_EQ(Found(reverb_.Path(f.name)), driver::Digest(f.text)) << "release 1: " << f.name;
        }
        EXPECT_EQ(Found(reverb_.Vst3()), driver::Digest("VST3 plug-in\r\n"));
        EXPECT_EQ(Found(reverb_.Shared()), driver::Digest(TextOf(Release1Files(reverb_), "Shared.dll")));
        EXPECT_EQ(ReadView(reverb_.Key(), "InstallLocation"), reverb_.Folder());
        EXPECT_EQ(ReadView(reverb_.Key(), "UninstallString"), reverb_.UninstallerFolder() + "\\Vazararo.exe");
    }

    // Release 2 through the wizard's pages, as a user updates: the pages show
    // release 1's folder; with ~r=1 the held DLL brings up the question, the
    // user closes the host and retries; without it the copy meets the held
    // file as it always did (an ERROR line, exit code 1).
    void Release2InTheWindow(const std::string& package, driver::Holder& host) {
        std::string log = NextLog(), shot = row_.name;
        Session s;
        std::string why;
        ASSERT_TRUE(Start(s, package, "/LOG=\"" + log + "\"", &why)) << why;
        auto c = WaitForPage(s, kWelcome);
        c = Press(s, kNext, kDestination);
        EXPECT_EQ(TextOf(c, kDestinationField), reverb_.Folder()) << "the destination page of the upgrade";
        Snapshot(s, shot + "-1-destination");
        c = Press(s, kNext, kProgramFolder);
        EXPECT_EQ(TextOf(c, kProgramFolderField), reverb_.name);
        c = Press(s, kNext, kReady);
        EXPECT_EQ(TextOf(c, kSharedId).rfind("Target Folder:  " + reverb_.Folder() + "\r\n", 0), 0u) << TextOf(c, kSharedId);
        Snapshot(s, shot + "-2-ready");
        driver::ClickControl(s.window, kNext);

        bool asked = false;
        std::string page;
        for (DWORD start = GetTickCount(); !driver::HasExited(s.process) && GetTickCount() - start < driver::kStartTimeoutMs;
             Sleep(100)) {
            if (HWND box = WaitForDialog(s, 0)) {
                std::string message;
                for (DWORD t = GetTickCount(); message.empty() && GetTickCount() - t < driver::kStepTimeoutMs; Sleep(100))
                    message = driver::DialogMessage(box);
                if (!row_.rollback || asked) {
                    ADD_FAILURE() << "an unexpected box: " << driver::DialogCaption(box) << ": " << message;
                    break;
                }
                asked = true;
                // Windows' Restart Manager names the host's program; Wine's names none, and the file is named.
                EXPECT_TRUE(message.find(reverb_.Path(reverb_.base + ".dll")) != std::string::npos ||
                            message.find("rollback_holder") != std::string::npos)
                    << message;
                driver::SaveScreenshot(box, shot + "-3-files-in-use");
                EXPECT_TRUE(host.Release()) << "the host did not end";
                EXPECT_TRUE(Answer(box, IDRETRY));
                continue;
            }
            auto now = Controls(s);
            if (PageShown(now) != kCompleted) continue;
            page = VisibleControl(now, kSharedId) ? VisibleControl(now, kSharedId)->text : "";
            Snapshot(s, shot + "-4-completed");
            driver::ClickControl(s.window, kOk);
            break;
        }
        EXPECT_TRUE(WaitForEnd(s, driver::kStartTimeoutMs)) << "the window's run did not end";
        Stop(s);
        std::string report = driver::ReadTextFile(log);
        ExpectDropLine(report);
        EXPECT_EQ(asked, row_.rollback) << "the question about the held DLL\n" << report;
        if (row_.rollback) {
            EXPECT_EQ(s.exitCode, static_cast<DWORD>(kExitCompleted)) << page << "\n" << report;
            EXPECT_EQ(page.find("ERROR"), std::string::npos) << page;
        } else {
            ExpectHeldFileError(s.exitCode, report);
        }
    }

    // Release 2 as an administrator deploys it: silent, /D= naming release
    // 1's folder (without its drive where the row says so). With ~r=1 the
    // held DLL waits for the restart (3010); without it, an ERROR line as
    // always.
    void Release2Silently(const std::string& package) {
        std::string log = NextLog();
        std::string folder = row_.driveless ? reverb_.Folder().substr(2) : reverb_.Folder();
        Ended run = RunToEnd(driver::JoinPath(package, "Setup.exe"), "/S /LOG=\"" + log + "\" /D=" + folder, package);
        EXPECT_TRUE(run.ended) << "release 2 did not end";
        std::string report = driver::ReadTextFile(log);
        ExpectDropLine(report);
        if (row_.rollback) {
            EXPECT_EQ(run.exitCode, static_cast<DWORD>(kExitReplacedAtRestart)) << report;
            EXPECT_EQ(LastLine(report), kRestartLine) << report;
        } else {
            ExpectHeldFileError(run.exitCode, report);
        }
    }

    // With ~d=1 the report names the file release 2 no longer ships as it removes it.
    void ExpectDropLine(const std::string& report) {
        std::string line = "Removed " + reverb_.Path("Old.txt") + " (not in this release)\r\n";
        EXPECT_EQ(report.find(line) != std::string::npos, row_.dropping) << report;
    }

    void ExpectHeldFileError(DWORD code, const std::string& report) {
        EXPECT_EQ(code, static_cast<DWORD>(kExitWithErrors)) << report;
        EXPECT_NE(report.find("ERROR: "), std::string::npos) << report;
        EXPECT_NE(report.find(reverb_.Path(reverb_.base + ".dll")), std::string::npos) << "the held DLL is not named\n"
                                                                                      << report;
        EXPECT_EQ(LastLine(report), kErrorsLine) << report;
    }

    // Release 2's files where release 1's are; the dropped file stays, as it
    // always did, unless ~d=1; the held DLL is release 2's only where the host
    // was closed before the copy.
    void ExpectRelease2() {
        std::vector<File> files = Release2Files(reverb_);
        for (const File& f : files) {
            if (f.letter != "~a" || f.name == reverb_.base + ".dll") continue;
            EXPECT_EQ(Found(reverb_.Path(f.name)), driver::Digest(f.text)) << "release 2: " << f.name;
        }
        bool replaced = row_.rollback && row_.release2 == Release2::Window;
        std::string dll = reverb_.base + ".dll";
        EXPECT_EQ(Found(reverb_.Path(dll)), driver::Digest(TextOf(replaced ? files : Release1Files(reverb_), dll)))
            << dll << (replaced ? " was not replaced" : " was replaced under the host");
        EXPECT_EQ(Found(reverb_.Path("Old.txt")),
                  row_.dropping ? "missing" : driver::Digest(TextOf(Release1Files(reverb_), "Old.txt")));
        EXPECT_EQ(Found(reverb_.Vst3()), driver::Digest("VST3 plug-in\r\n"));
        EXPECT_EQ(Found(reverb_.Shared()), driver::Digest(TextOf(files, "Shared.dll")));
        EXPECT_EQ(ReadView(reverb_.Key(), "InstallLocation"), reverb_.Folder());
        EXPECT_EQ(ReadView(reverb_.Key(), "DisplayVersion"), "2.0");
    }

    // The removal as the entry's UninstallString starts it: the window (Yes,
    // then OK) for the rows whose user updated in the window, else silently.
    void Remove(const Product& p, bool window) {
        std::string command = ReadView(p.Key(), "UninstallString");
        ASSERT_FALSE(command.empty()) << p.name << " has no entry";
        std::string exe = command, arguments;
        if (command[0] == '"') {
            exe = command.substr(1, command.find('"', 1) - 1);
            arguments = command.substr(command.find('"', 1) + 1);
        }
        std::string log = NextLog();
        DWORD code = 0xFFFF;
        if (window) {
            driver::Process u = driver::StartProgram(exe, arguments, "C:\\");
            log = RemoveInTheWindow(u);
            EXPECT_TRUE(driver::WaitForExit(u, driver::kStepTimeoutMs, &code)) << "the removal did not end";
            driver::EndProcess(u);
            EXPECT_EQ(code, static_cast<DWORD>(kExitCompleted)) << p.name << "\n" << log;
        } else {
            Ended run = RunToEnd(exe, arguments + " /S /LOG=\"" + log + "\"", "C:\\");
            EXPECT_TRUE(run.ended) << "the removal of " << p.name << " did not end";
            code = run.exitCode;
            log = driver::ReadTextFile(log);
            // Between a 3010 upgrade and the restart the held DLL's new
            // version waits to be renamed onto it: both go at the restart,
            // and the report and the code say so.
            bool reverbWaits = row_.rollback && row_.release2 == Release2::SilentWithD;
            bool waiting = reverbWaits && p.name == reverb_.name;
            // An older sibling made the VST folder, which still holds the
            // plug-in's folder until the restart: it goes after it, then.
            bool folderWaits = reverbWaits && p.name != reverb_.name && row_.sibling == Sibling::Older;
            EXPECT_EQ(code, static_cast<DWORD>(waiting || folderWaits ? kExitRestartNeeded : kExitCompleted))
                << p.name << "\n" << log;
            if (waiting)
                EXPECT_NE(log.find("Removed at the next restart: " + p.Path(p.base + ".dll") + "\r\n"), std::string::npos)
                    << log;
            if (folderWaits)
                EXPECT_NE(log.find("Removed at the next restart: " + std::string(kProgramFiles) + "\\Vst\\\r\n"),
                          std::string::npos)
                    << log;
        }
        // The uninstaller's copy removes the installed one and its folder
        // just after the installed one has ended.
        bool ended = code == static_cast<DWORD>(kExitCompleted) || code == static_cast<DWORD>(kExitRestartNeeded);
        for (DWORD start = GetTickCount(); ended && GetTickCount() - start < driver::kStepTimeoutMs; Sleep(100))
            if (Found(p.UninstallerFolder()) == "missing") break;
        EXPECT_EQ(ReadView(p.Key(), "DisplayName"), "") << p.name << "'s entry stays\n" << log;
    }

    // The window of the uninstaller's copy: Yes, then OK at the result,
    // whose text is returned; a message box instead fails the row.
    std::string RemoveInTheWindow(const driver::Process& u) {
        HWND w = nullptr, box = nullptr;
        for (DWORD start = GetTickCount(); !w && !box && GetTickCount() - start < driver::kStartTimeoutMs; Sleep(100)) {
            w = driver::FindTopWindow(kUninstallClass, 0);
            box = driver::FindTopWindow("#32770", 0);
            if (driver::HasExited(u)) break;
        }
        if (box) {
            Sleep(300);
            std::string message = driver::DialogCaption(box) + ": " + driver::DialogMessage(box);
            ADD_FAILURE() << "a box instead of the removal: " << message;
            driver::PostClose(box);
            return message;
        }
        if (!w) {
            ADD_FAILURE() << "no window of the removal";
            return "";
        }
        driver::WaitForControls(w, driver::kStepTimeoutMs,
                                [](const std::vector<driver::Control>& now) { return IsVisible(now, kYes); });
        driver::ClickControl(w, kYes);
        auto c = driver::WaitForControls(w, driver::kStartTimeoutMs,
                                         [](const std::vector<driver::Control>& now) { return IsVisible(now, kOk); });
        const driver::Control* result = VisibleControl(c, kSharedId);
        Sleep(300);
        driver::SaveScreenshot(w, std::string(row_.name) + "-5-removal");
        driver::ClickControl(w, kOk);
        return result ? result->text : Describe(c);
    }

    Row row_;
    Product reverb_, delay_;
    std::string snapshot_;
    int runs_ = 0;
};

TEST_P(Lifecycle, UntilTheRestart) {
    SCOPED_TRACE(row_.name);
    std::string stick = driver::JoinPath(Stick(), row_.name);
    std::string release1 = Package(stick + "\\Reverb 1", Script(reverb_, Release1Files(reverb_), "1.0", row_.rollback, row_.dropping, true),
                                   Release1Files(reverb_));
    std::string release2 = Package(stick + "\\Reverb 2", Script(reverb_, Release2Files(reverb_), "2.0", row_.rollback, row_.dropping, true),
                                   Release2Files(reverb_));
    std::string sibling =
        Package(stick + "\\Delay", Script(delay_, SiblingFiles(delay_), "1.0", row_.rollback, false, false), SiblingFiles(delay_));
    Machine before = Look();
    ASSERT_TRUE(driver::SaveMachine(snapshot_, before));

    if (row_.sibling == Sibling::Older) Install(sibling, "the sibling");
    Install(release1, "release 1");
    ExpectRelease1();
    if (row_.sibling == Sibling::Newer) Install(sibling, "the sibling");

    {
        driver::Holder host(driver::WindowsPath(HOLDER_EXE), reverb_.Path(reverb_.base + ".dll"),
                            std::string(row_.name) + " host");
        EXPECT_TRUE(host.Holds()) << "the host did not load the plug-in";
        if (row_.release2 == Release2::Window)
            Release2InTheWindow(release2, host);
        else
            Release2Silently(release2);
        EXPECT_TRUE(host.Release()) << "the host did not end";
    }
    ExpectRelease2();

    bool window = row_.release2 == Release2::Window;
    bool delayFirst = row_.sibling == Sibling::Newer;
    Remove(delayFirst ? delay_ : reverb_, !delayFirst && window);
    EXPECT_NE(Found(reverb_.Shared()), "missing")
        << "the first removal took the shared file, which " << (delayFirst ? reverb_ : delay_).name << " still uses";
    Remove(delayFirst ? reverb_ : delay_, delayFirst && window);
    Machine after = Look();
    std::string left = NotLeftToTheRestart(before, after);
    EXPECT_TRUE(left.empty()) << "left behind, and not by the restart:\n" << left;
}

// After lifecycle_test.sh has restarted the prefix: nothing of either product
// is left, nothing waits.
TEST_P(Lifecycle, AfterTheRestart) {
    if (!std::getenv("E2E_AFTER_RESTART")) GTEST_SKIP() << "runs after the prefix's restart (lifecycle_test.sh)";
    SCOPED_TRACE(row_.name);
    Machine before;
    ASSERT_TRUE(driver::LoadMachine(snapshot_, &before)) << "no look from before the row's first install";
    std::string left = driver::Differences(before, Look());
    EXPECT_TRUE(left.empty()) << "left behind after the restart:\n" << left;
}

INSTANTIATE_TEST_SUITE_P(Rows, Lifecycle, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
