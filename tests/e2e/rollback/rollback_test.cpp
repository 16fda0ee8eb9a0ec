// Upgrades from version 1 to version 2 through the real Setup.exe that meet a
// file in use, a copy that fails half-way or a kill. With "~r=1" every run
// ends with the machine exactly as it was before it, or with version 2
// complete (or waiting for the restart); without it, exactly as before the
// option existed. Each case compares the machine (every file below C: outside
// the Windows folder, the uninstall entry, the renames waiting for a restart)
// with what it was before the run. rollback_test.sh runs this program: it
// restarts the prefix between two runs and mounts the small disk.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

#include "machine.h"
#include "scratch_folder.h"
#include "wizard_session.h"

using namespace wizard;

namespace {

const char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const char kJournalProofs[] = "SOFTWARE\\MorvelSetup\\RunJournals";
const char kRolledBack[] = "Installation failed; everything it changed was put back.";
const char kCancelled[] = "Installation cancelled; everything it changed was put back.";
const char kRestartLine[] = "Installation completed; files in use are replaced when Windows restarts.";
const char kWithErrors[] = "Setup completed with errors.";
const char kPromptHead[] = "These programs use files that Setup must replace:";
const char kPromptTail[] = "Close them, then click Retry. Cancel leaves everything as it was.";
constexpr DWORD kCancelCode = 2;
constexpr DWORD kRestartCode = 3010;

std::string RepairLine(const std::string& product) {
    return "The last installation of " + product + " did not finish; what it changed was put back.";
}

// A package file: `text`, or `size` bytes of text[0] for a large one.
struct File {
    std::string name;
    std::string text;
    uint64_t size = 0;
};

const std::vector<File> kVersion1 = {
    {"Plug.dll", "Plug.dll, version 1\r\n"}, {"Help.txt", "Help, version 1\r\n"}, {"Old.txt", "only in version 1\r\n"}};
// In the order of the copy: two files replaced, then a new one in the middle
// (what the cases put in its way), then one more.
const std::vector<File> kVersion2 = {{"Plug.dll", "Plug.dll, version 2: longer than the first\r\n"},
                                     {"Help.txt", "Help, version 2\r\n"},
                                     {"New.dat", "n", 8ull << 20},
                                     {"Last.txt", "copied last\r\n"}};
const char kMiddle[] = "New.dat";
const char kHeld[] = "Plug.dll";

// --- what a user can see of the machine (driver/machine.h)

using driver::Differences;
using driver::Found;
using driver::Machine;
using driver::PendingRenames;
using driver::RegistryValue;
using driver::Values;
using driver::Walk;

// The bytes of a package file, as a size and a digest.
std::string Expected(const File& f) {
    if (!f.size) return driver::Digest(f.text);
    std::string block(1 << 20, f.text[0]);
    uint64_t hash = driver::kFnvStart;
    for (uint64_t left = f.size; left > 0; left -= std::min<uint64_t>(left, block.size()))
        hash = driver::Fnv(hash, block.data(), static_cast<size_t>(std::min<uint64_t>(left, block.size())));
    return driver::SizeAndHash(f.size, hash);
}

uint64_t SizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA d;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &d)) return ~0ull;
    return (static_cast<uint64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
}

// The proofs of journals that wait for the next start, one a line.
std::string JournalProofs() {
    Machine proofs;
    Values(kJournalProofs, proofs);
    std::string lines;
    for (const auto& item : proofs) lines += item.first + "\n";
    return lines;
}

// Everything below C: but the Windows folder, the product's folder when it
// is elsewhere, the uninstall entry, the proofs of unfinished runs' journals
// and the renames waiting for a restart.
Machine Look(const std::string& entry, const std::string& folder) {
    Machine machine;
    Walk("C:", machine);
    if (folder.rfind("C:", 0) != 0) {
        machine[folder] = Found(folder);
        Walk(folder, machine);
    }
    Values(kUninstallKey + entry, machine);
    Values(kJournalProofs, machine);
    machine[driver::kPendingRenamesItem] = PendingRenames();
    return machine;
}

// --- the product, its two versions and their runs

std::string Script(const std::string& product, const std::string& folder, const std::vector<File>& files,
                   bool rollback, const std::string& options = "") {
    std::string text = "[AppName]\r\n~n=" + product + "\r\n~b=" + product + "\r\n\r\n[Paths]\r\n~a=" + folder +
                       "\r\n~i=" + product + "\r\n~o=~a\r\n\r\n[Files]\r\n";
    for (const File& f : files) text += f.name + "=~a\r\n";
    text += "\r\n[GroupIcons]\r\n\r\n[SpecialIcons]\r\n~s=0\r\n~d=0\r\n~m=0\r\n~r=0\r\n\r\n[Options]\r\n~z=1\r\n";
    if (rollback) text += "~r=1\r\n";
    return text + options + "\r\n[0]\r\nWelcome.\r\n";
}

bool WritePackageFile(const std::string& path, const File& f) {
    if (!f.size) return driver::WriteTextFile(path, f.text);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::string block(1 << 20, f.text[0]);
    DWORD put = 0;
    bool ok = true;
    for (uint64_t left = f.size; left > 0 && ok; left -= put)
        ok = ::WriteFile(file, block.data(), static_cast<DWORD>(std::min<uint64_t>(left, block.size())), &put, nullptr);
    CloseHandle(file);
    return ok;
}

struct Product {
    std::string name, folder;
    std::string version1, version2;  // the packages
    std::vector<File> files2;
    int runs = 0;

    std::string Path(const std::string& file) const { return folder + "\\" + file; }
    std::string Journal() const { return Path(name + ".unj"); }
    // A report file of its own for each run.
    std::string NextLog() { return driver::JoinPath(driver::ScratchFolder(name + " logs " + std::to_string(++runs)), "report.txt"); }
};

// Both packages, and version 1 installed silently.
void Prepare(Product& p, const std::string& name, const std::string& folder, bool rollback,
             const std::vector<File>& files2 = kVersion2, const std::string& options = "") {
    p.name = name;
    p.folder = folder;
    p.files2 = files2;
    p.version1 = MakePackage(name + " 1", Script(name, folder, kVersion1, rollback, options), {});
    p.version2 = MakePackage(name + " 2", Script(name, folder, files2, rollback, options), {});
    for (const File& f : kVersion1) ASSERT_TRUE(WritePackageFile(driver::JoinPath(p.version1, f.name), f));
    for (const File& f : files2) ASSERT_TRUE(WritePackageFile(driver::JoinPath(p.version2, f.name), f));
    driver::Process setup = driver::StartProgram(driver::JoinPath(p.version1, "Setup.exe"), "/S", p.version1);
    DWORD code = 0xFFFF;
    ASSERT_TRUE(driver::WaitForExit(setup, driver::kStartTimeoutMs, &code));
    driver::EndProcess(setup);
    ASSERT_EQ(code, 0u) << "version 1 did not install";
    for (const File& f : kVersion1) ASSERT_EQ(Found(p.Path(f.name)), Expected(f)) << f.name;
}

DWORD RunSilent(const std::string& package, const std::string& log) {
    driver::Process setup = driver::StartProgram(driver::JoinPath(package, "Setup.exe"), "/S /LOG=\"" + log + "\"", package);
    DWORD code = 0xFFFF;
    EXPECT_TRUE(driver::WaitForExit(setup, driver::kStartTimeoutMs, &code)) << "the silent run did not end";
    driver::EndProcess(setup);
    return code;
}

std::string LastLine(const std::string& text) {
    size_t end = text.find_last_not_of("\r\n");
    if (end == std::string::npos) return "";
    size_t start = text.find_last_of("\r\n", end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// Every file of version 2 in place but `except`.
void ExpectVersion2(const Product& p, const std::string& except = "") {
    for (const File& f : p.files2)
        if (f.name != except) EXPECT_EQ(Found(p.Path(f.name)), Expected(f)) << f.name;
}

std::string NamesIn(const std::string& folder) {
    Machine found;
    Walk(folder, found);
    std::string names;
    for (const auto& item : found) names += item.first.substr(folder.size() + 1) + "\n";
    return names;
}

// What the product's folder holds once version 2 is in place: the files of
// both versions, the log and the record; nothing kept aside, no journal.
std::string UpgradedNames(const Product& p) {
    std::set<std::string> names = {p.name + ".uns", p.name + ".unr"};
    for (const File& f : kVersion1) names.insert(f.name);
    for (const File& f : p.files2) names.insert(f.name);
    std::string text;
    for (const std::string& name : names) text += name + "\n";
    return text;
}

const File& Version1(const std::string& name) {
    for (const File& f : kVersion1)
        if (f.name == name) return f;
    static const File none;
    return none;
}

// A host that holds one of the product's files open without sharing.
struct Holder : driver::Holder {
    Holder(const std::string& file, const std::string& name)
        : driver::Holder(driver::WindowsPath(HOLDER_EXE), file, name) {
        EXPECT_TRUE(Holds()) << "the holder did not take " << file;
    }
    void Release() { EXPECT_TRUE(driver::Holder::Release()) << "the holder did not end"; }
};

// The window's run from the first page up to the end: the completed page's
// text (pressing its OK) or "" when the program ends without one, and the exit code.
std::string EndOfRun(Session& s, const std::string& screenshot) {
    std::string text;
    for (DWORD start = GetTickCount(); !driver::HasExited(s.process) && GetTickCount() - start < driver::kStartTimeoutMs;
         Sleep(100)) {
        if (HWND box = WaitForDialog(s, 0)) {
            ADD_FAILURE() << "an unexpected box: " << driver::DialogCaption(box) << ": " << driver::DialogMessage(box);
            break;
        }
        auto c = Controls(s);
        if (PageShown(c) != kCompleted) continue;
        text = VisibleControl(c, kSharedId) ? VisibleControl(c, kSharedId)->text : "";
        Snapshot(s, screenshot);
        driver::ClickControl(s.window, kOk);
        break;
    }
    EXPECT_TRUE(WaitForEnd(s, driver::kStartTimeoutMs)) << "the window's run did not end";
    Stop(s);
    return text;
}

// The files-in-use box: its caption, its text naming the held file (or the
// program holding it) and its two buttons.
void ExpectFilesInUseBox(HWND box, const Session& s, const std::string& product, const std::string& held) {
    std::string message;
    for (DWORD start = GetTickCount(); message.empty() && GetTickCount() - start < driver::kStepTimeoutMs; Sleep(100))
        message = driver::DialogMessage(box);
    EXPECT_EQ(message.rfind(kPromptHead, 0), 0u) << message;
    EXPECT_TRUE(message.find(held) != std::string::npos || message.find("rollback_holder") != std::string::npos)
        << "neither the file nor its program is named:\n" << message;
    EXPECT_NE(message.find(kPromptTail), std::string::npos) << message;
    std::string caption = driver::DialogCaption(box);
    EXPECT_TRUE(caption == product + " Setup" || caption == driver::WindowText(s.window)) << caption;
    auto buttons = driver::ListControls(box);
    EXPECT_NE(driver::FindControl(buttons, IDRETRY), nullptr) << driver::DescribeControls(buttons);
    EXPECT_NE(driver::FindControl(buttons, IDCANCEL), nullptr) << driver::DescribeControls(buttons);
    EXPECT_EQ(driver::FindControl(buttons, IDOK), nullptr) << driver::DescribeControls(buttons);
}

// The window, from the Ready page of the automatic start to the box that a
// held file brings up before the copy.
HWND StartToFilesInUseBox(Session& s, const Product& p, const std::string& log) {
    std::string why;
    if (!Start(s, p.version2, "AUTO /LOG=\"" + log + "\"", &why)) {
        ADD_FAILURE() << why;
        return nullptr;
    }
    WaitForPage(s, kReady);
    driver::ClickControl(s.window, kNext);
    HWND box = WaitForDialog(s, driver::kStartTimeoutMs);
    EXPECT_NE(box, nullptr) << "no box about the file in use\n" << Describe(Controls(s));
    return box;
}

// A host holds the plug-in while the window upgrades it: Cancel at the box
// leaves version 1 as it was; a second run asks again, asks once more on a
// Retry while the file is still held, and completes once the host has ended.
TEST(Rollback, HeldFileInTheWindowCancelLeavesVersion1RetryInstallsVersion2) {
    Product p;
    ASSERT_NO_FATAL_FAILURE(Prepare(p, "Window Held", "C:\\Apps\\Window Held", true));
    Machine before = Look(p.name, p.folder);
    {
        Holder host(p.Path(kHeld), "host 1");
        Session s;
        std::string log = p.NextLog();
        HWND box = StartToFilesInUseBox(s, p, log);
        if (!box) return Stop(s);
        ExpectFilesInUseBox(box, s, p.name, p.Path(kHeld));
        Sleep(300);
        driver::SaveScreenshot(box, "rollback-files-in-use");
        ASSERT_TRUE(Answer(box, IDCANCEL));
        std::string page = EndOfRun(s, "rollback-cancelled");
        EXPECT_EQ(s.exitCode, kCancelCode) << page;
        if (!page.empty()) EXPECT_NE(page.find(kCancelled), std::string::npos) << page;
        EXPECT_EQ(LastLine(driver::ReadTextFile(log)), kCancelled) << driver::ReadTextFile(log);
        host.Release();
    }
    EXPECT_EQ(Differences(before, Look(p.name, p.folder)), "") << "after Cancel";

    Holder host(p.Path(kHeld), "host 2");
    Session s;
    std::string log = p.NextLog();
    HWND box = StartToFilesInUseBox(s, p, log);
    if (!box) return Stop(s);
    ASSERT_TRUE(Answer(box, IDRETRY));
    HWND again = WaitForOtherDialog(s, box, driver::kStartTimeoutMs);
    ASSERT_NE(again, nullptr) << "Retry while the file is held did not ask again";
    ExpectFilesInUseBox(again, s, p.name, p.Path(kHeld));
    host.Release();
    ASSERT_TRUE(Answer(again, IDRETRY));
    std::string page = EndOfRun(s, "rollback-retry-completed");
    EXPECT_EQ(s.exitCode, 0u) << page;
    EXPECT_EQ(page.find("ERROR"), std::string::npos) << page;
    ExpectVersion2(p);
    EXPECT_EQ(Found(p.Path("Old.txt")), Expected(Version1("Old.txt")));
    EXPECT_EQ(NamesIn(p.folder), UpgradedNames(p));
    EXPECT_EQ(JournalProofs(), "");
    EXPECT_EQ(PendingRenames(), "");
}

// In the silent form nobody can answer: the held file waits for the restart,
// everything else is version 2, and the exit code says so. The check after the
// restart is RollbackAfterRestart's.
const char kSilentProduct[] = "Silent Held";
const char kSilentFolder[] = "C:\\Apps\\Silent Held";

TEST(Rollback, HeldFileInTheSilentFormWaitsForTheRestart) {
    Product p;
    ASSERT_NO_FATAL_FAILURE(Prepare(p, kSilentProduct, kSilentFolder, true));
    Holder host(p.Path(kHeld), "host");
    std::string log = p.NextLog();
    EXPECT_EQ(RunSilent(p.version2, log), kRestartCode) << driver::ReadTextFile(log);
    EXPECT_EQ(LastLine(driver::ReadTextFile(log)), kRestartLine) << driver::ReadTextFile(log);
    ExpectVersion2(p, kHeld);
    EXPECT_EQ(Found(p.Journal()), "missing");
    EXPECT_EQ(JournalProofs(), "");
    host.Release();
    EXPECT_EQ(Found(p.Path(kHeld)), Expected(Version1(kHeld))) << "replaced before the restart";

    // The replacement is written beside its target and waits to be moved over it.
    std::string renames = PendingRenames(), target = p.Path(kHeld);
    size_t arrow = renames.find(" -> ");
    ASSERT_NE(arrow, std::string::npos) << "no rename waits for the restart";
    std::string from = renames.substr(0, arrow), to = renames.substr(arrow + 4, renames.find('\n') - arrow - 4);
    for (std::string* name : {&from, &to}) {
        if (!name->empty() && (*name)[0] == '!') name->erase(0, 1);  // replace an existing file
        if (name->rfind("\\??\\", 0) == 0) name->erase(0, 4);
    }
    EXPECT_EQ(_stricmp(to.c_str(), target.c_str()), 0) << renames;
    EXPECT_EQ(_strnicmp(from.c_str(), (p.folder + "\\").c_str(), p.folder.size() + 1), 0) << "not beside it\n" << renames;
    EXPECT_EQ(Found(from), Expected(p.files2[0])) << renames;
    EXPECT_EQ(p.files2[0].name, kHeld);
}

// After the prefix's restart (rollback_test.sh): the held file is version 2
// and nothing of the wait is left.
TEST(RollbackAfterRestart, HeldFileIsVersion2) {
    if (!std::getenv("E2E_AFTER_RESTART")) GTEST_SKIP() << "runs after the prefix's restart (rollback_test.sh)";
    Product p;
    p.name = kSilentProduct;
    p.folder = kSilentFolder;
    p.files2 = kVersion2;
    ExpectVersion2(p);
    EXPECT_EQ(PendingRenames(), "");
    EXPECT_EQ(NamesIn(p.folder), UpgradedNames(p));
}

// The product removed between that upgrade and the restart, the host still
// holding the file: the removal completes but for what the restart finishes,
// says so, and leaves nothing of the product once the prefix has restarted
// (RollbackAfterRestart's check).
const char kRemovedProduct[] = "Removed Held";
const char kRemovedFolder[] = "C:\\Apps\\Removed Held";

TEST(Rollback, HeldFileInTheSilentFormRemovedBeforeTheRestart) {
    Product p;
    ASSERT_NO_FATAL_FAILURE(Prepare(p, kRemovedProduct, kRemovedFolder, true));
    Holder host(p.Path(kHeld), "removed host");
    std::string log = p.NextLog();
    ASSERT_EQ(RunSilent(p.version2, log), kRestartCode) << driver::ReadTextFile(log);

    std::string uninstaller = driver::JoinPath(driver::ScratchFolder("removal uninstaller"), "Vazararo.exe");
    ASSERT_TRUE(driver::CopyFileTo(driver::WindowsPath(VAZARARO_EXE), uninstaller));
    std::string removal = p.NextLog();
    driver::Process u = driver::StartProgram(
        uninstaller, "/S \"" + p.Path(p.name + ".uns") + "\" /LOG=\"" + removal + "\"", "C:\\");
    DWORD code = 0xFFFF;
    EXPECT_TRUE(driver::WaitForExit(u, driver::kStartTimeoutMs, &code));
    driver::EndProcess(u);
    std::string report = driver::ReadTextFile(removal);
    EXPECT_EQ(code, kRestartCode) << report;
    EXPECT_EQ(report.find("ERROR"), std::string::npos) << report;
    EXPECT_EQ(report.find("Kept"), std::string::npos) << report;
    EXPECT_NE(report.find("Removed at the next restart: " + p.Path(kHeld) + "\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Removed at the next restart: " + p.folder + "\\\r\n"), std::string::npos) << report;
    for (const File& f : p.files2)
        if (f.name != kHeld) EXPECT_EQ(Found(p.Path(f.name)), "missing") << f.name;
    EXPECT_EQ(Found(p.Path(p.name + ".uns")), "missing");
    EXPECT_EQ(Found(p.Path(p.name + ".unr")), "missing");
    EXPECT_EQ(RegistryValue(kUninstallKey + p.name, "DisplayName"), "");
}

// After the restart: the removed product's held file, the version that
// waited for it and their folder are gone.
TEST(RollbackAfterRestart, RemovedProductIsGone) {
    if (!std::getenv("E2E_AFTER_RESTART")) GTEST_SKIP() << "runs after the prefix's restart (rollback_test.sh)";
    EXPECT_EQ(Found(kRemovedFolder), "missing") << NamesIn(kRemovedFolder);
    EXPECT_EQ(PendingRenames(), "");
}

// Something in the way of version 2's copy after some of its files are in
// place: with the option the run puts everything back and says so; without
// it the run goes on past the failure as it always did.
enum class Obstacle { Folder, FullDisk, HeldInTheWindow, HeldSilently };

struct ObstacleCase {
    const char* name;
    Obstacle obstacle;
    bool rollback;
};

void RunObstacleCase(const ObstacleCase& c, const std::string& folder) {
    SCOPED_TRACE(c.name);
    Product p;
    ASSERT_NO_FATAL_FAILURE(Prepare(p, c.name, folder, c.rollback));
    bool held = c.obstacle == Obstacle::HeldInTheWindow || c.obstacle == Obstacle::HeldSilently;
    const std::string blocked = held ? kHeld : kMiddle;
    if (c.obstacle == Obstacle::Folder) ASSERT_TRUE(CreateDirectoryA(p.Path(kMiddle).c_str(), nullptr));
    Machine before = Look(p.name, p.folder);
    std::unique_ptr<Holder> host(held ? new Holder(p.Path(kHeld), std::string(c.name) + " host") : nullptr);

    std::string log = p.NextLog();
    DWORD code = 0xFFFF;
    if (c.obstacle == Obstacle::HeldInTheWindow) {
        Session s;
        std::string why;
        ASSERT_TRUE(Start(s, p.version2, "AUTO /LOG=\"" + log + "\"", &why)) << why;
        WaitForPage(s, kReady);
        driver::ClickControl(s.window, kNext);
        EndOfRun(s, "without-option-held-completed");  // fails on any box
        code = s.exitCode;
    } else {
        code = RunSilent(p.version2, log);
    }
    if (host) host->Release();
    std::string report = driver::ReadTextFile(log);
    EXPECT_EQ(code, 1u) << report;
    EXPECT_NE(report.find("ERROR: "), std::string::npos) << report;
    EXPECT_NE(report.find(p.Path(blocked)), std::string::npos) << "the failure does not name the file\n" << report;
    EXPECT_EQ(Found(p.Journal()), "missing");
    if (c.rollback) {
        EXPECT_EQ(LastLine(report), kRolledBack) << report;
        EXPECT_EQ(Differences(before, Look(p.name, p.folder)), "") << report;
        return;
    }
    EXPECT_EQ(LastLine(report), kWithErrors) << report;
    EXPECT_EQ(PendingRenames(), before[driver::kPendingRenamesItem]) << "scheduled by the run";
    ExpectVersion2(p, blocked);
    EXPECT_EQ(Found(p.Path(blocked)), c.obstacle == Obstacle::Folder     ? "folder"
                                      : c.obstacle == Obstacle::FullDisk ? "missing"
                                                                         : Expected(Version1(kHeld)));
}

TEST(Rollback, AnObstacleInTheMiddleOfTheCopy) {
    const ObstacleCase cases[] = {
        {"Folder Rolled Back", Obstacle::Folder, true},
        {"Folder As Today", Obstacle::Folder, false},
        {"Held In The Window As Today", Obstacle::HeldInTheWindow, false},
        {"Held Silently As Today", Obstacle::HeldSilently, false},
    };
    for (const ObstacleCase& c : cases) RunObstacleCase(c, std::string("C:\\Apps\\") + c.name);
}

// Two [Files] lines that write one file, one that version 1 had (kept aside
// once) and one it did not: the later line's copy overwrites the earlier
// one's and the run completes.
TEST(Rollback, TwoLinesWriteOneFile) {
    std::vector<File> files2 = kVersion2;
    files2.push_back({"Extra.txt", "extra, version 2\r\n"});
    files2.push_back(kVersion2[0]);
    files2.push_back({"Extra.txt", "extra, version 2\r\n"});
    Product p;
    Prepare(p, "Twice", "C:\\Apps\\Twice", true, files2);
    std::string log = p.NextLog();
    DWORD code = RunSilent(p.version2, log);
    std::string report = driver::ReadTextFile(log);
    EXPECT_EQ(code, 0u) << report;
    ExpectVersion2(p);
    EXPECT_EQ(NamesIn(p.folder), UpgradedNames(p)) << report;
}

// Version 2 no longer ships Help.txt and Old.txt; with [Options] ~d=1 the
// upgrade removes Old.txt and keeps Help.txt, which the user changed. With
// "~r=1" a failure in the middle of the copy puts Old.txt back with the rest.
TEST(Rollback, AnUpgradeDropsWhatItNoLongerShips) {
    const std::vector<File> files2 = {kVersion2[0], kVersion2[2], kVersion2[3]};
    const struct {
        const char* name;
        bool rollback;
        bool obstacle;
    } cases[] = {
        {"Dropped", false, false},
        {"Dropped Kept Aside", true, false},
        {"Dropped Put Back", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Product p;
        ASSERT_NO_FATAL_FAILURE(Prepare(p, c.name, std::string("C:\\Apps\\") + c.name, c.rollback, files2, "~d=1\r\n"));
        ASSERT_TRUE(driver::WriteTextFile(p.Path("Help.txt"), "the user's notes\r\n"));
        if (c.obstacle) ASSERT_TRUE(CreateDirectoryA(p.Path(kMiddle).c_str(), nullptr));
        Machine before = Look(p.name, p.folder);
        std::string log = p.NextLog();
        DWORD code = RunSilent(p.version2, log);
        std::string report = driver::ReadTextFile(log);
        if (c.obstacle) {
            EXPECT_EQ(code, 1u) << report;
            EXPECT_EQ(LastLine(report), kRolledBack) << report;
            EXPECT_EQ(Differences(before, Look(p.name, p.folder)), "") << report;
            continue;
        }
        EXPECT_EQ(code, 0u) << report;
        EXPECT_NE(report.find("Removed " + p.Path("Old.txt") + " (not in this release)"), std::string::npos) << report;
        ExpectVersion2(p);
        EXPECT_EQ(Found(p.Path("Old.txt")), "missing") << report;
        EXPECT_EQ(driver::ReadTextFile(p.Path("Help.txt")), "the user's notes\r\n") << report;
        std::string names;
        for (const char* name : {"Help.txt", "Last.txt", "New.dat", "Plug.dll"}) names += std::string(name) + "\n";
        EXPECT_EQ(NamesIn(p.folder), c.name + std::string(".unr\n") + c.name + ".uns\n" + names) << report;
        std::string record = driver::ReadTextFile(p.Path(p.name + ".unr"));
        EXPECT_EQ(record.find("Old.txt"), std::string::npos) << record;
        EXPECT_NE(record.find("Help.txt"), std::string::npos) << "the user's file stays known\n" << record;
        EXPECT_EQ(JournalProofs(), "");
    }
}

// A real full disk: rollback_test.sh mounts a 4 MiB disk when the machine
// lets it, and version 2's file in the middle is 8 MiB.
TEST(Rollback, AFullDiskInTheMiddleOfTheCopy) {
    const char* disk = std::getenv("E2E_FULL_DISK");
    if (!disk || !*disk) GTEST_SKIP() << "no small disk could be mounted (rollback_test.sh needs mount -t tmpfs)";
    const ObstacleCase cases[] = {
        {"Disk Rolled Back", Obstacle::FullDisk, true},
        {"Disk As Today", Obstacle::FullDisk, false},
    };
    for (const ObstacleCase& c : cases) {
        std::string folder = driver::JoinPath(driver::WindowsPath(disk), c.name);
        RunObstacleCase(c, folder);
        ::RemoveTree(folder);  // the next case's room
    }
}

// Setup.exe ended from outside while it writes a large file of version 2, as
// a power cut ends it. With the option the next start puts version 1 back
// before anything else, says so, and then installs; without it the next
// start finds the half-installed files and installs over them as before.
TEST(Rollback, AKilledRunIsRepairedByTheNextStart) {
    const std::vector<File> large = {{"Plug.dll", kVersion2[0].text},
                                     {"Help.txt", "Help, version 2 with the samples\r\n"},
                                     {"Samples.dat", "s", 160ull << 20},
                                     {"Last.txt", kVersion2[3].text}};
    for (bool rollback : {false, true}) {
        std::string name = rollback ? "Killed Rolled Back" : "Killed As Today";
        SCOPED_TRACE(name);
        Product p;
        ASSERT_NO_FATAL_FAILURE(Prepare(p, name, "C:\\Apps\\" + name, rollback, large));
        Machine before = Look(p.name, p.folder);

        std::string killedLog = p.NextLog();
        driver::Process setup = driver::StartProgram(driver::JoinPath(p.version2, "Setup.exe"),
                                                     "/S /LOG=\"" + killedLog + "\"", p.version2);
        // Help.txt is copied just before the large file. Its size tells, not its
        // bytes: a file open for reading here could not be replaced meanwhile.
        DWORD start = GetTickCount();
        while (GetTickCount() - start < driver::kStartTimeoutMs && !driver::HasExited(setup) &&
               SizeOf(p.Path("Help.txt")) != large[1].text.size())
            Sleep(10);
        DWORD code = 0;
        ASSERT_FALSE(driver::WaitForExit(setup, 0, &code))
            << "the run ended with " << code << " after " << GetTickCount() - start << " ms, before it could be killed\n"
            << driver::ReadTextFile(killedLog);
        driver::EndProcess(setup);
        ASSERT_EQ(Found(p.Path("Last.txt")), "missing") << "killed too late: the large copy was over";
        if (rollback) {
            EXPECT_NE(Found(p.Journal()), "missing") << "no journal of the unfinished run";
            EXPECT_NE(JournalProofs(), "") << "no proof of the unfinished run's journal";
            // The uninstaller leaves the unfinished run to Setup: it refuses and changes nothing.
            Machine killed = Look(p.name, p.folder);
            std::string uninstaller = driver::JoinPath(driver::ScratchFolder(name + " uninstaller"), "Vazararo.exe");
            ASSERT_TRUE(driver::CopyFileTo(driver::WindowsPath(VAZARARO_EXE), uninstaller));
            std::string removal = p.NextLog();
            driver::Process u = driver::StartProgram(
                uninstaller, "/S \"" + p.Path(name + ".uns") + "\" /LOG=\"" + removal + "\"", "C:\\");
            DWORD code = 0xFFFF;
            EXPECT_TRUE(driver::WaitForExit(u, driver::kStartTimeoutMs, &code));
            driver::EndProcess(u);
            EXPECT_EQ(code, 4u) << driver::ReadTextFile(removal);
            EXPECT_NE(driver::ReadTextFile(removal).find("did not finish"), std::string::npos)
                << driver::ReadTextFile(removal);
            EXPECT_EQ(Differences(killed, Look(p.name, p.folder)), "") << "the uninstaller changed something";
        } else {
            EXPECT_EQ(Found(p.Journal()), "missing");
        }

        std::string log = p.NextLog();
        Session s;
        s.process = driver::StartProgram(driver::JoinPath(p.version2, "Setup.exe"), "AUTO /LOG=\"" + log + "\"", p.version2);
        if (rollback) {
            HWND box = WaitForDialog(s, driver::kStartTimeoutMs);
            ASSERT_NE(box, nullptr) << "no word of the repair";
            std::string message;
            for (DWORD start = GetTickCount(); message.empty() && GetTickCount() - start < driver::kStepTimeoutMs;
                 Sleep(100))
                message = driver::DialogMessage(box);
            EXPECT_NE(message.find(RepairLine(name)), std::string::npos) << message;
            EXPECT_EQ(driver::FindTopWindow("MorvelSetup", s.process.id), nullptr) << "a page before the repair's box";
            // Version 1 is back before the run goes on.
            EXPECT_EQ(Differences(before, Look(p.name, p.folder)), "");
            driver::SaveScreenshot(box, "rollback-repaired");
            ASSERT_TRUE(Answer(box, IDOK));
        }
        s.window = driver::WaitForWindow("MorvelSetup", s.process.id, driver::kStartTimeoutMs);
        ASSERT_NE(s.window, nullptr) << "no window after the start";
        WaitForPage(s, kReady);
        driver::ClickControl(s.window, kNext);
        std::string page = EndOfRun(s, rollback ? "rollback-after-repair" : "killed-as-today");
        std::string report = driver::ReadTextFile(log);
        EXPECT_EQ(s.exitCode, 0u) << report;
        EXPECT_EQ(report.find(RepairLine(name)) != std::string::npos, rollback) << report;
        if (rollback) EXPECT_LT(report.find(RepairLine(name)), report.find("Copy Program Files")) << report;
        ExpectVersion2(p);
        EXPECT_EQ(NamesIn(p.folder), UpgradedNames(p));
        EXPECT_EQ(JournalProofs(), "");
    }
}

// --- what a user who may write the product's folder can try against the
// elevated run, and a power cut in its finish

const char kBegunProof[] = "0 e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

// The host's path of a file of the prefix.
std::string UnixPath(const std::string& windowsPath) {
    using ToUnix = char*(CDECL*)(LPCWSTR);
    auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    std::wstring wide(windowsPath.begin(), windowsPath.end());
    char* unix = toUnix ? toUnix(wide.c_str()) : nullptr;
    std::string path = unix ? unix : "";
    if (unix) HeapFree(GetProcessHeap(), 0, unix);
    return path;
}

// A Unix symbolic link at link to target: what Wine has for a junction or a
// link a user plants (Wine's CreateSymbolicLink makes nothing).
bool MakeUnixLink(const std::string& target, const std::string& link) {
    // The link's own name does not exist yet: its folder's host path, then the name.
    size_t slash = link.rfind('\\');
    std::string from = UnixPath(target), folder = UnixPath(link.substr(0, slash));
    if (from.empty() || folder.empty()) return false;
    driver::Process ln = driver::StartProgram(
        "Z:\\bin\\ln", "-s \"" + from + "\" \"" + folder + "/" + link.substr(slash + 1) + "\"", "C:\\");
    // A host program's end is not always told to the Windows side: the link itself is what counts.
    for (DWORD start = GetTickCount(); GetTickCount() - start < driver::kStepTimeoutMs; Sleep(20))
        if (GetFileAttributesA(link.c_str()) != INVALID_FILE_ATTRIBUTES) break;
    driver::EndProcess(ln);
    return GetFileAttributesA(link.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The files kept aside in the product's folder.
std::vector<std::string> KeptFiles(const std::string& folder) {
    std::vector<std::string> kept;
    WIN32_FIND_DATAA d;
    HANDLE search = FindFirstFileA((folder + "\\~rb*").c_str(), &d);
    for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileA(search, &d))
        kept.push_back(folder + "\\" + d.cFileName);
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
    return kept;
}

// The kept file whose bytes are `bytes`, "" when none is.
std::string KeptWithBytes(const std::string& folder, const std::string& bytes) {
    for (const std::string& kept : KeptFiles(folder))
        if (driver::ReadTextFile(kept) == bytes) return kept;
    return "";
}

std::string Proof(const Product& p) {
    std::string proof = RegistryValue(kJournalProofs, p.Journal());
    if (!proof.empty() && proof.back() == '\0') proof.pop_back();
    return proof;
}

// The removal of the product by the uninstaller, silently: its exit code.
DWORD Uninstall(Product& p, std::string* report) {
    std::string uninstaller = driver::JoinPath(driver::ScratchFolder(p.name + " uninstaller"), "Vazararo.exe");
    EXPECT_TRUE(driver::CopyFileTo(driver::WindowsPath(VAZARARO_EXE), uninstaller));
    std::string log = p.NextLog();
    driver::Process u = driver::StartProgram(uninstaller, "/S \"" + p.Path(p.name + ".uns") + "\" /LOG=\"" + log + "\"",
                                             "C:\\");
    DWORD code = 0xFFFF;
    EXPECT_TRUE(driver::WaitForExit(u, driver::kStartTimeoutMs, &code));
    driver::EndProcess(u);
    *report = driver::ReadTextFile(log);
    return code;
}

// Version 2 started silently and ended from outside, as a power cut ends it,
// as soon as `cut` says so (checked as often as the machine lets it); false
// when the run ended by itself first.
template <typename Cut>
bool RunUntil(Product& p, Cut cut) {
    std::string log = p.NextLog();
    driver::Process setup = driver::StartProgram(driver::JoinPath(p.version2, "Setup.exe"), "/S /LOG=\"" + log + "\"",
                                                 p.version2);
    DWORD start = GetTickCount();
    while (GetTickCount() - start < driver::kStartTimeoutMs && !driver::HasExited(setup) && !cut()) {
    }
    bool cutShort = !driver::HasExited(setup);
    driver::EndProcess(setup);
    return cutShort;
}

// Version 2 of the large product killed while it copies its large file: the
// plug-in and the help are replaced, their earlier files kept aside.
const std::vector<File> kLarge = {{"Plug.dll", kVersion2[0].text},
                                  {"Help.txt", "Help, version 2 with the samples\r\n"},
                                  {"Samples.dat", "s", 160ull << 20},
                                  {"Last.txt", kVersion2[3].text}};

void KillInTheLargeCopy(Product& p) {
    ASSERT_TRUE(RunUntil(p, [&] { return SizeOf(p.Path("Help.txt")) == kLarge[1].text.size(); }))
        << "the run ended before it could be killed";
    ASSERT_EQ(Found(p.Path("Last.txt")), "missing") << "killed too late: the large copy was over";
    ASSERT_NE(Proof(p), "") << "no proof of the killed run's journal";
}

// Both versions with `count` more small files (copied by one "f*.txt" line),
// and version 1 installed silently.
void PrepareMany(Product& p, const std::string& name, int count) {
    p.name = name;
    p.folder = "C:\\Apps\\" + name;
    std::vector<File> lines1 = kVersion1, lines2 = kVersion2;
    lines1.push_back({"f*.txt", ""});
    lines2.push_back({"f*.txt", ""});
    p.version1 = MakePackage(name + " 1", Script(name, p.folder, lines1, true), {});
    p.version2 = MakePackage(name + " 2", Script(name, p.folder, lines2, true), {});
    p.files2 = kVersion2;
    for (const File& f : kVersion1) ASSERT_TRUE(WritePackageFile(driver::JoinPath(p.version1, f.name), f));
    for (const File& f : kVersion2) ASSERT_TRUE(WritePackageFile(driver::JoinPath(p.version2, f.name), f));
    for (int k = 0; k < count; ++k) {
        char file[32];
        snprintf(file, sizeof file, "f%04d.txt", k);
        File one{file, std::string(file) + ", version 1 of the many\r\n"},
            two{file, std::string(file) + ", version 2\r\n"};
        ASSERT_TRUE(WritePackageFile(driver::JoinPath(p.version1, file), one));
        ASSERT_TRUE(WritePackageFile(driver::JoinPath(p.version2, file), two));
        p.files2.push_back(two);
    }
    driver::Process setup = driver::StartProgram(driver::JoinPath(p.version1, "Setup.exe"), "/S", p.version1);
    DWORD code = 0xFFFF;
    ASSERT_TRUE(driver::WaitForExit(setup, driver::kStartTimeoutMs, &code));
    driver::EndProcess(setup);
    ASSERT_EQ(code, 0u) << "version 1 did not install";
}

// The next start in the window up to its first box or page: the box, if any.
HWND NextStart(Session& s, Product& p, std::string* log) {
    *log = p.NextLog();
    s.process = driver::StartProgram(driver::JoinPath(p.version2, "Setup.exe"), "AUTO /LOG=\"" + *log + "\"",
                                     p.version2);
    for (DWORD start = GetTickCount(); GetTickCount() - start < driver::kStartTimeoutMs; Sleep(50)) {
        if (HWND box = WaitForDialog(s, 0)) return box;
        if (driver::FindTopWindow("MorvelSetup", s.process.id)) return nullptr;
    }
    ADD_FAILURE() << "neither a box nor a window after the start";
    return nullptr;
}

// A power cut while the finished run deletes what it kept: the run's end is
// one proven step, so the next start only deletes the rest of the kept files
// (no box: nothing is put back), release 2 stays whole, and the uninstaller
// removes the product. The run is ended as soon as the kept copy of the log,
// the first that its finish deletes, is gone; some 1,500 remain to delete.
TEST(RollbackTrust, APowerCutInTheFinishLeavesRelease2Whole) {
    Product p;
    ASSERT_NO_FATAL_FAILURE(PrepareMany(p, "Cut In The Finish", 1500));
    std::string log1 = driver::ReadTextFile(p.Path(p.name + ".uns"));
    ASSERT_NE(log1, "");

    std::string keptLog;
    bool cut = RunUntil(p, [&] {
        if (keptLog.empty()) {
            keptLog = KeptWithBytes(p.folder, log1);
            if (keptLog.empty()) Sleep(5);
            return false;
        }
        return GetFileAttributesA(keptLog.c_str()) == INVALID_FILE_ATTRIBUTES;
    });
    ASSERT_TRUE(cut) << "the run ended before its finish could be cut (kept log: " << keptLog << ")";
    size_t left = KeptFiles(p.folder).size();
    ASSERT_GT(left, 0u) << "cut too late: every kept file was deleted";
    ExpectVersion2(p);

    Session s;
    std::string log;
    HWND box = NextStart(s, p, &log);
    EXPECT_EQ(box, nullptr) << (box ? driver::DialogMessage(box) : "") << "\n" << driver::ReadTextFile(log);
    ExpectVersion2(p);
    EXPECT_EQ(KeptFiles(p.folder).size(), 0u) << left << " kept files after the cut";
    EXPECT_EQ(Found(p.Journal()), "missing");
    EXPECT_EQ(Proof(p), "");
    Stop(s);

    std::string report;
    EXPECT_EQ(Uninstall(p, &report), 0u) << report;
    EXPECT_EQ(Found(p.folder), "missing") << NamesIn(p.folder) << report;
}

// The same cut, but the uninstaller comes first: it finishes the deletions
// itself rather than refusing, and removes the product.
TEST(RollbackTrust, APowerCutInTheFinishThenTheUninstaller) {
    Product p;
    ASSERT_NO_FATAL_FAILURE(PrepareMany(p, "Cut Then Removed", 1500));
    std::string log1 = driver::ReadTextFile(p.Path(p.name + ".uns"));
    std::string keptLog;
    ASSERT_TRUE(RunUntil(p, [&] {
        if (keptLog.empty()) return (keptLog = KeptWithBytes(p.folder, log1)), false;
        return GetFileAttributesA(keptLog.c_str()) == INVALID_FILE_ATTRIBUTES;
    }));
    ASSERT_GT(KeptFiles(p.folder).size(), 0u) << "cut too late: every kept file was deleted";
    std::string report;
    EXPECT_EQ(Uninstall(p, &report), 0u) << report;
    EXPECT_EQ(Found(p.folder), "missing") << NamesIn(p.folder) << report;
    EXPECT_EQ(Proof(p), "");
}

// After a kill, a user who may write the product's folder replaces one kept
// file by a file of theirs and another by a link to another user's file. The
// next start moves back neither: the plug-in stays version 2 rather than
// becoming the user's file, the other user's file stays where it is, and the
// report names both kept names.
TEST(RollbackTrust, PuttingBackMovesNothingAUserPutAtAKeptName) {
    Product p;
    ASSERT_NO_FATAL_FAILURE(Prepare(p, "Planted", "C:\\Apps\\Planted", true, kLarge));
    ASSERT_NO_FATAL_FAILURE(KillInTheLargeCopy(p));
    std::string keptPlug = KeptWithBytes(p.folder, Version1("Plug.dll").text);
    std::string keptHelp = KeptWithBytes(p.folder, Version1("Help.txt").text);
    ASSERT_NE(keptPlug, "");
    ASSERT_NE(keptHelp, "");
    std::string other = driver::ScratchFolder("another user");
    std::string secret = driver::JoinPath(other, "secret.txt");
    ASSERT_TRUE(driver::WriteTextFile(secret, "another user's file\r\n"));
    // The kept plug-in is taken away (so that its identity stays in use) and a file of the user's put at its name.
    ASSERT_TRUE(MoveFileA(keptPlug.c_str(), driver::JoinPath(other, "taken").c_str()));
    ASSERT_TRUE(driver::WriteTextFile(keptPlug, "the user's file\r\n"));
    ASSERT_TRUE(MoveFileA(keptHelp.c_str(), driver::JoinPath(other, "taken help").c_str()));
    ASSERT_TRUE(MakeUnixLink(secret, keptHelp));

    Session s;
    std::string log;
    HWND box = NextStart(s, p, &log);
    EXPECT_NE(Found(p.Path("Plug.dll")), Found(keptPlug)) << "the user's file was moved over the plug-in";
    EXPECT_EQ(Found(p.Path("Plug.dll")), Expected(kLarge[0]));
    EXPECT_EQ(Found(p.Path("Help.txt")), Expected(kLarge[1]));
    EXPECT_EQ(driver::ReadTextFile(secret), "another user's file\r\n");
    EXPECT_EQ(driver::ReadTextFile(keptPlug), "the user's file\r\n");
    EXPECT_EQ(Found(p.Path("Samples.dat")), "missing") << "the rest was not put back";
    std::string report = driver::ReadTextFile(log);
    EXPECT_NE(report.find(keptPlug + " is not the file set aside for " + p.Path("Plug.dll") + "; left alone"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find(keptHelp + " is not the file set aside for " + p.Path("Help.txt") + "; left alone"),
              std::string::npos)
        << report;
    if (box) Answer(box, IDOK);
    Stop(s);
}

// After a kill, the product's folder is swapped for a link to another
// folder that holds files of the same names. The proven journal names them,
// but the repair deletes and moves nothing through the link: the other
// folder stays as it was, the report says why, and the journal waits.
TEST(RollbackTrust, TheRepairDoesNotFollowAFolderSwappedForALink) {
    Product p;
    ASSERT_NO_FATAL_FAILURE(Prepare(p, "Swapped", "C:\\Apps\\Swapped", true, kLarge));
    ASSERT_NO_FATAL_FAILURE(KillInTheLargeCopy(p));
    std::string victim = "C:\\Users\\Public\\Victim";
    ASSERT_TRUE(MoveFileA(p.folder.c_str(), victim.c_str()));
    ASSERT_TRUE(MakeUnixLink(victim, p.folder));
    Machine before;
    Walk(victim, before);

    Session s;
    std::string log;
    HWND box = NextStart(s, p, &log);
    EXPECT_EQ(box, nullptr) << (box ? driver::DialogMessage(box) : "");
    Machine after;
    Walk(victim, after);
    EXPECT_EQ(Differences(before, after), "") << "the repair acted through the link";
    std::string report = driver::ReadTextFile(log);
    // ERROR_CANT_ACCESS_FILE, in Wine's words.
    EXPECT_NE(report.find(p.Path("Plug.dll") + ": The file cannot be accessed"), std::string::npos) << report;
    EXPECT_NE(Proof(p), "") << "the journal's proof went although nothing was put back";
    Stop(s);
}

// Version 1 installed, then its folder swapped for a link to a folder with
// the very files the record names: neither the uninstaller nor a new run
// (the copy, the log and the record) changes anything there.
TEST(RollbackTrust, NoRemovalOrInstallThroughALinkedFolder) {
    for (bool rollback : {true, false}) {
        std::string name = rollback ? "Linked Rolled Back" : "Linked As Today";
        SCOPED_TRACE(name);
        Product p;
        ASSERT_NO_FATAL_FAILURE(Prepare(p, name, "C:\\Apps\\" + name, rollback));
        std::string victim = "C:\\Users\\Public\\" + name;
        ASSERT_TRUE(MoveFileA(p.folder.c_str(), victim.c_str()));
        ASSERT_TRUE(MakeUnixLink(victim, p.folder));
        Machine before;
        Walk(victim, before);

        std::string report;
        EXPECT_NE(Uninstall(p, &report), 0u) << report;
        Machine after;
        Walk(victim, after);
        EXPECT_EQ(Differences(before, after), "") << "the uninstaller acted through the link\n" << report;

        std::string log = p.NextLog();
        EXPECT_EQ(RunSilent(p.version2, log), 1u) << driver::ReadTextFile(log);
        Machine installed;
        Walk(victim, installed);
        EXPECT_EQ(Differences(before, installed), "") << "the install wrote through the link\n"
                                                      << driver::ReadTextFile(log);
        EXPECT_EQ(Proof(p), "") << "a run that made no journal left its proof";
    }
}

// Killed right after its journal was made, before the proof: the run changed
// nothing, and the uninstaller that comes next removes the product whole, its
// folder included: no journal, no kept copy is left behind.
TEST(RollbackTrust, AKillBeforeTheProofLeavesNothingBehind) {
    bool beforeTheProof = false;
    std::string seen;  // the proofs the kills came after
    for (int attempt = 0; attempt < 8 && !beforeTheProof; ++attempt) {
        std::string name = "Killed Early " + std::to_string(attempt);
        Product p;
        // Many files: a long record, which the run reads (and once copied) before its proof.
        ASSERT_NO_FATAL_FAILURE(PrepareMany(p, name, 400));
        std::string journal = p.Journal();
        // The run's first trace: its journal, or a proof of it (which may come first).
        ASSERT_TRUE(RunUntil(
            p, [&] { return !Proof(p).empty() || GetFileAttributesA(journal.c_str()) != INVALID_FILE_ATTRIBUTES; }));
        std::string proof = Proof(p);
        seen += proof.substr(0, 12) + " " + Found(journal) + "; ";
        // A kill that came after the proof is AKilledRun's case: try again.
        if (!(proof.empty() || proof == kBegunProof)) continue;
        beforeTheProof = true;
        std::string report;
        EXPECT_EQ(Uninstall(p, &report), 0u) << report;
        EXPECT_EQ(Found(p.folder), "missing") << NamesIn(p.folder) << report;
        EXPECT_EQ(Proof(p), "");
    }
    EXPECT_TRUE(beforeTheProof) << "no kill of eight came before the proof: " << seen;
}

}  // namespace
