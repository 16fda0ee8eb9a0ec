/*
 * Tests that RemoveInstallation removes an installation made in a scratch folder: the files and
 * groups its uninstall log names, its uninstall registry entry, the log itself and the running
 * uninstaller. Each test builds an Installed fixture, which writes and re-reads a log, or a
 * Recorded fixture, which also saves an install record beside the log. It may then alter the disk,
 * the parsed log, the record or the registry, and calls RemoveInstallation. It checks the files
 * left on disk, the counts and report text in the returned RemovalOutcome, and the restarts and
 * program runs that the PlatFake hooks captured. Registry and removal hook state is global, so
 * every fixture clears it before writing its own entry.
 */
#include "uninstall/removal_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <string>

#include "install/whole_files.h"
#include "platform/posix/fake_hooks.h"
#include "scratch_folder.h"
#include "support/files.h"
#include "support/registry.h"
#include "support/sha256.h"
#include "uninstall/recorded_file_rules.h"
#include "uninstall/removal_rules.h"
#include "tests/unit/install/table_entries.h"
#include "uninstall_data/log_writer.h"

namespace {

// Turns the backslash paths the code under test uses into slash paths for the POSIX calls below,
// e.g. root + "\\App\\" becomes root + "/App/".
std::string Posix(const Text& path) {
    std::string s(path.c_str());
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

// A path counts as present when stat succeeds, whether it is a file or a folder.
bool Exists(const Text& path) {
    struct stat st;
    return stat(Posix(path).c_str(), &st) == 0;
}

// The mkdir result is not checked, so calling this on a folder that already exists changes
// nothing.
void MakeFolder(const Text& path) { mkdir(Posix(path).c_str(), 0777); }

// Every planted file holds the single byte "x", so its size is always 1; only the access and
// modification times (both set to when) tell one planted file from another.
void WriteAt(const Text& path, time_t when) {
    WriteFileText(path.c_str(), "x");
    utimbuf times{when, when};
    utime(Posix(path).c_str(), &times);
}

// The entry's key in the machine-wide uninstall branch; its last part matches facts.u below, and
// the tests read DisplayName here to see whether the entry was removed.
const char kKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\MyEntry";

// An installation as the installer leaves it, in a scratch folder: the
// program folder, the uninstaller's folder with the log, links in the
// stand-in's special folders and the uninstall entry.
struct Installed {
    Text root = Text(ScratchFolder().c_str());
    Text app = root + "\\App\\";
    Text uninst = root + "\\Uninst\\";
    Text programs = root + "\\Programs";
    Text desktop = root + "\\Desktop";
    Text own = uninst + "Vazararo.exe";
    Text logPath = uninst + "My App.uns";
    // The log is stamped ten minutes in the past, so files planted at logTime + 60 or + 120 are
    // later than the log yet still not in the future.
    time_t logTime = time(nullptr) - 600;
    UninstallLogRecord log;
    SystemFolders system;

    // withLaunch only sets launchBeforeRemoval in the written log; the launch test uses it to
    // expect App.exe to be run.
    Installed(bool withLaunch = false) {
        for (const Text& f : {app, app + "Data", app + "Help", uninst, programs, programs + "\\My App", desktop})
            MakeFolder(f);
        // Installed files are stamped ten minutes before the log, so the removal sees them as
        // unchanged since the installation.
        time_t before = logTime - 600;
        for (const char* name : {"App.exe", "readme.txt", "notes.bak", "Setup.exe", ".profile", "Data\\one.dat",
                                 "Data\\Old.txt", "Help\\Manual.hlp"})
            WriteAt(app + name, before);
        WriteAt(app + "Help\\Manual.GID", logTime + 60);  // made by the help viewer later
        WriteAt(own, before);
        WriteAt(programs + "\\My App\\Read Me.lnk", before);
        WriteAt(programs + "\\My App\\Uninstall.lnk", before);
        WriteAt(desktop + "\\Read Me.lnk", before);

        // Seven log lines, including wildcard ones; the first test shows which planted files they
        // make the installation's and which stay.
        FileEntry files[] = {File("App", ".exe", 'a'),       File("*", ".*", 'a'),
                             File("*", ".bak", 'e'),         File("Data\\*", ".*", 'a'),
                             File("Data\\Old", ".txt", 'e'), File("Help\\Manual", ".hlp", 'a'),
                             File("Vazararo", ".exe", 'o')};
        GroupIconEntry icons[] = {Icon(' ', "Read Me"), Icon('!', "Uninstall")};
        UninstallLogFacts facts;
        facts.n = "My App";
        facts.u = "MyEntry";
        facts.paths = PathLogValuesRecord{app, "My App", "~c", "", ""};
        facts.files = files;
        // The counts must match the two arrays above, because the log writer is given only
        // pointers and counts.
        facts.fileCount = 7;
        facts.icons = icons;
        facts.iconCount = 2;
        facts.groupSection = true;
        facts.specialIcons[1] = true;
        facts.launchBeforeRemoval = withLaunch;
        // The log is written first and then given logTime, because writing it would otherwise
        // stamp it with the current time.
        WriteFileText(logPath.c_str(), UninstallLogText(facts).c_str());
        utimbuf times{logTime, logTime};
        utime(Posix(logPath).c_str(), &times);

        // Both clears come before any registry write or special-folder setting, so entries,
        // restarts and runs left by an earlier test do not leak into this one.
        PlatFakeRegistryClear();
        PlatFakeRemovalClear();
        PlatFakeSpecialFolder(kCsidlPrograms, programs.c_str());
        PlatFakeSpecialFolder(kCsidlDesktop, desktop.c_str());
        RegWriteString(RegRoot::LocalMachine, kKey, "DisplayName", "MyEntry");
        RegWriteString(RegRoot::LocalMachine, kKey, "UninstallString", own);
        system = SystemFolders{"C:\\windows", "C:\\windows\\system32", programs, uninst};
        // Reading the written log back gives each test a parsed record it can edit before calling
        // Remove; a failure here means the writer and reader disagree.
        EXPECT_EQ(ReadUninstallLog(logPath, log, nullptr), LogStatus::Ok);
    }

    // ownLater is passed straight through; the copy test sets it, and the false before it is the
    // argument that TheSilentFormNeverStartsAProgram passes as true.
    RemovalOutcome Remove(bool ownLater = false) {
        return RemoveInstallation(log, logPath, system, own, RemovalReporter(), false, ownLater);
    }
};

// Only a removal with nothing kept and no errors writes the success line, and only then are the
// uninstaller and its folder scheduled for the restart.
TEST(RemovalRun, RemovesWhatTheInstallerMadeAndLeavesWhatItSkipped) {
    Installed in;
    RemovalOutcome out = in.Remove();
    std::string report(out.report.view());
    EXPECT_EQ(out.errors, 0) << report;
    EXPECT_EQ(out.kept, 0) << report;
    // Manual.GID is newer than the log yet still goes, and with it the emptied Help folder.
    for (const char* gone : {"App.exe", "readme.txt", "Data\\one.dat", "Help\\Manual.hlp", "Help\\Manual.GID", "Help"})
        EXPECT_FALSE(Exists(in.app + gone)) << gone;
    // The copy left these out, so they are not the installation's.
    for (const char* stays : {"notes.bak", "Setup.exe", ".profile", "Data\\Old.txt"})
        EXPECT_TRUE(Exists(in.app + stays)) << stays;
    EXPECT_FALSE(Exists(in.programs + "\\My App")) << "the emptied group stays";
    EXPECT_TRUE(Exists(in.programs)) << "the Programs folder itself is never removed";
    EXPECT_FALSE(Exists(in.desktop + "\\Read Me.lnk"));
    EXPECT_FALSE(Exists(in.logPath));
    EXPECT_EQ(RegReadString(RegRoot::LocalMachine, kKey, "DisplayName"), "");
    // The running uninstaller and then its folder go at the next restart, in that order.
    ASSERT_EQ(PlatFakeRestartCount(), 2u) << report;
    EXPECT_EQ(std::string(PlatFakeRestartAt(0)), in.own.c_str());
    EXPECT_EQ(std::string(PlatFakeRestartAt(1)), std::string(in.root.c_str()) + "\\Uninst");
    EXPECT_NE(report.find("Uninstall successfully completed.\r\n"), std::string::npos) << report;
    // The log was written with launchBeforeRemoval false, so nothing may be started.
    EXPECT_EQ(PlatFakeRunCount(), 0u);
}

// Three planted files postdate the log: a changed installed file, a new file in a folder the log
// covers, and a file that no log line matches.
TEST(RemovalRun, KeepsWhatTheUserMadeOrChangedAndTheFoldersHoldingIt) {
    Installed in;
    WriteAt(in.app + "readme.txt", in.logTime + 120);      // changed
    WriteAt(in.app + "Data\\mine.dat", in.logTime + 120);  // made
    WriteAt(in.uninst + "other.txt", in.logTime + 120);    // not matched by any line
    RemovalOutcome out = in.Remove();
    std::string report(out.report.view());
    EXPECT_EQ(out.errors, 0) << report;
    // Only readme.txt and Data\mine.dat are counted as kept; other.txt is simply not touched, so
    // it does not count.
    EXPECT_EQ(out.kept, 2) << report;
    EXPECT_TRUE(Exists(in.app + "readme.txt"));
    EXPECT_TRUE(Exists(in.app + "Data\\mine.dat"));
    EXPECT_FALSE(Exists(in.app + "Data\\one.dat"));
    EXPECT_NE(report.find("Kept (changed after the installation): " + std::string(in.app.c_str()) + "readme.txt"),
              std::string::npos)
        << report;
    // A kept file the install wrote is a trace of the product: the entry, the
    // log and the uninstaller stay for a later run, and the run says so.
    EXPECT_NE(report.find("the files changed after the installation were kept"), std::string::npos) << report;
    EXPECT_EQ(report.find("successfully"), std::string::npos) << report;
    EXPECT_TRUE(Exists(in.logPath));
    // With files kept the uninstaller and its folder must not be scheduled, so a later run can
    // still find them.
    EXPECT_EQ(PlatFakeRestartCount(), 0u);
    EXPECT_TRUE(Exists(in.uninst + "other.txt"));
}

// Four log lines are altered to reach outside the installation, and the run must report exactly
// four errors while still carrying out the unaltered lines.
TEST(RemovalRun, RefusedLinesAreErrorsAndTouchNothingOutside) {
    Installed in;
    Text outside = in.root + "\\outside.txt";
    WriteAt(outside, in.logTime - 600);
    in.log.files[1].pattern = "..\\*.*";
    in.log.files[2] = LogFileLine{"*.*", 'c'};
    in.log.specials[0].name = "..\\outside";
    // Changing paths.i moves the program group to root\Outside, a sibling of the Programs folder
    // rather than a folder inside it.
    in.log.paths.i = "..\\Outside";  // the program group, beside the Programs folder
    MakeFolder(in.root + "\\Outside");
    WriteAt(in.root + "\\Outside\\Read Me.lnk", in.logTime - 600);
    RemovalOutcome out = in.Remove();
    std::string report(out.report.view());
    EXPECT_EQ(out.errors, 4) << report;
    EXPECT_TRUE(Exists(outside));
    EXPECT_TRUE(Exists(in.desktop + "\\Read Me.lnk")) << "a refused link is left alone";
    EXPECT_TRUE(Exists(in.root + "\\Outside\\Read Me.lnk")) << "a link of a refused group is left alone";
    EXPECT_NE(report.find("ERROR: ..\\*.*=~a: "), std::string::npos) << report;
    EXPECT_NE(report.find("ERROR: ~i=..\\Outside: "), std::string::npos) << report;
    EXPECT_NE(report.find("Uninstall completed with errors.\r\n"), std::string::npos) << report;
    EXPECT_FALSE(Exists(in.app + "App.exe")) << "the other lines still run";
}

// A removal cut short must find its log again: the log goes after everything
// it lists, the entry and the folders included.
TEST(RemovalRun, TheLogGoesLast) {
    Installed in;
    RemovalOutcome out = in.Remove();
    std::string report(out.report.view());
    // Report lines end in CRLF, so the full line including the terminator is searched for; this
    // anchors the split below on the log's own line.
    const std::string logLine = "Removed " + std::string(in.logPath.c_str()) + "\r\n";
    size_t at = report.find(logLine);
    ASSERT_NE(at, std::string::npos) << report;
    EXPECT_NE(report.find("Removed HKEY_LOCAL_MACHINE\\"), std::string::npos) << report;
    // After it only what waits for the next restart, and the closing line.
    std::string after = report.substr(at + logLine.size());
    // Each pass takes the text up to the next CRLF and moves past it by two characters; text after
    // the last CRLF is not examined.
    for (size_t line = 0, end; (end = after.find("\r\n", line)) != std::string::npos; line = end + 2) {
        std::string text = after.substr(line, end - line);
        // Any "Removed" line after the log's must be one waiting for the restart; removing a file
        // right away after the log would fail here.
        if (text.rfind("Removed", 0) == 0) EXPECT_EQ(text.rfind("Removed at the next restart: ", 0), 0u) << report;
    }
}

TEST(RemovalRun, LaunchOptionRunsTheFirstFileWithMinusUFirst) {
    Installed in(true);
    in.Remove();
    ASSERT_EQ(PlatFakeRunCount(), 1u);
    // The first file of the log is run once, given as the program, then -u, then the program
    // folder, joined by bars in the captured run string.
    EXPECT_EQ(std::string(PlatFakeRunAt(0)), std::string(in.app.c_str()) + "App.exe|-u|" + in.app.c_str());
}

// A log the user may not read is not a missing one: the uninstaller says why.
TEST(RemovalRun, ALogThatCannotBeListedIsUnreadableNotMissing) {
    Installed in;
    UninstallLogRecord log;
    Text why;
    // The search failure is reset straight after the read, so the Missing check and later tests
    // search normally.
    PlatFakeFailSearches(kErrAccessDenied);
    LogStatus status = ReadUninstallLog(in.logPath, log, &why);
    PlatFakeFailSearches(0);
    EXPECT_EQ(status, LogStatus::Unreadable);
    EXPECT_EQ(why, "Error 5");
    // A path in a folder that does not exist gives Missing, where the refused search above gives
    // Unreadable with its reason text.
    EXPECT_EQ(ReadUninstallLog(in.root + "\\no-such-folder\\My App.uns", log, nullptr), LogStatus::Missing);
}

// The same installation with the record an installer of this version leaves
// beside the log: it names what the install wrote, and nothing else goes.
struct Recorded : Installed {
    // The record sits beside the log under the same name with the .unr extension; Save must be
    // called after any change to record, because the removal reads the file and not this member.
    Text recordPath = uninst + "My App.unr";
    Text vendor = root + "\\Vendor";
    Text plugins = vendor + "\\Product\\Plugins";
    InstallRecord record;

    // Records a planted file with its current size and its time converted by PlatUtcDosTime, the
    // same conversion the shared-file test applies to build matching stamps.
    void File(const Text& path) {
        uint64_t size = 0;
        uint32_t time = 0;
        ASSERT_TRUE(IsExistingFile(path, &size, &time)) << path.c_str();
        AddRecordItem(record, RecordKind::File, path, size, PlatUtcDosTime(time));
    }

    explicit Recorded(bool withLaunch = false) : Installed(withLaunch) {
        for (const Text& f : {vendor, vendor + "\\Product", plugins}) MakeFolder(f);
        // Plug.dll lies three new folders deep under root\Vendor; those folders are recorded
        // below, top one first.
        WriteAt(plugins + "\\Plug.dll", logTime - 600);
        AddRecordItem(record, RecordKind::Entry, "MyEntry");
        AddRecordItem(record, RecordKind::Folder, vendor);
        AddRecordItem(record, RecordKind::Folder, vendor + "\\Product");
        AddRecordItem(record, RecordKind::Folder, plugins);
        AddRecordItem(record, RecordKind::Folder, app + "Data");
        AddRecordItem(record, RecordKind::Folder, programs + "\\My App");
        for (const char* name : {"App.exe", "readme.txt", "Data\\one.dat"}) File(app + name);
        File(plugins + "\\Plug.dll");
        File(own);
        AddRecordItem(record, RecordKind::Shortcut, programs + "\\My App\\Read Me.lnk");
        AddRecordItem(record, RecordKind::Shortcut, programs + "\\My App\\Uninstall.lnk");
        AddRecordItem(record, RecordKind::Shortcut, desktop + "\\Read Me.lnk");
        // StartUp is set beneath the Programs folder so a test can plant a group of that name and
        // expect it to stay.
        system.startup = programs + "\\StartUp";
        system.desktop = desktop;
        // This changes only the parsed log held in memory, not the file on disk; the second-run
        // test therefore sets it again on the log it reads back.
        log.paths.w = plugins;  // a chain of new folders for another letter
        Save();
    }

    void Save() { WriteFileText(recordPath.c_str(), InstallRecordText(record).c_str()); }
};

// The log's wildcard lines would match more files than the record lists; with a record present,
// only recorded files and recorded empty folders may go.
TEST(RemovalRun, WithARecordExactlyTheRecordedFilesGo) {
    Recorded in;
    WriteAt(in.app + "Data\\mine.dat", in.logTime + 120);  // the user's, in an installed folder
    MakeFolder(in.programs + "\\StartUp");                  // a group named StartUp: kept
    AddRecordItem(in.record, RecordKind::Folder, in.programs + "\\StartUp");
    in.Save();
    RemovalOutcome out = in.Remove();
    std::string report(out.report.view());
    EXPECT_EQ(out.errors, 0) << report;
    for (const char* gone : {"App.exe", "readme.txt", "Data\\one.dat"}) EXPECT_FALSE(Exists(in.app + gone)) << gone;
    EXPECT_FALSE(Exists(in.vendor)) << "the chain the install made goes, deepest first";
    // Matched by the log's "*.*" lines, but never recorded: the user's or another program's.
    for (const char* stays : {"notes.bak", "Setup.exe", "Help\\Manual.hlp", "Data\\mine.dat"})
        EXPECT_TRUE(Exists(in.app + stays)) << stays;
    EXPECT_TRUE(Exists(in.app + "Data")) << "a folder holding the user's file stays";
    EXPECT_TRUE(Exists(in.programs + "\\StartUp")) << "a folder the system keeps stays, even empty";
    EXPECT_FALSE(Exists(in.programs + "\\My App"));
    EXPECT_FALSE(Exists(in.desktop + "\\Read Me.lnk"));
    EXPECT_FALSE(Exists(in.logPath));
    EXPECT_FALSE(Exists(in.recordPath));
    EXPECT_EQ(RegReadString(RegRoot::LocalMachine, kKey, "DisplayName"), "");
    ASSERT_EQ(PlatFakeRestartCount(), 2u) << report;
    EXPECT_EQ(std::string(PlatFakeRestartAt(0)), in.own.c_str());
    // The two restart entries, the uninstaller and its folder, are also what atRestart counts.
    EXPECT_EQ(out.atRestart, 2);
    EXPECT_EQ(out.afterOwnEnd, "");
}

// Run from its copy, the uninstaller lists its installed file and folder for
// the copy to remove once the installed one has ended; nothing waits for a restart.
TEST(RemovalRun, FromACopyTheInstalledUninstallerIsListedForAfterItEnds) {
    Recorded in;
    // ownLater set: the installed uninstaller and its folder are returned in afterOwnEnd as
    // newline-ended lines instead of being scheduled.
    RemovalOutcome out = in.Remove(true);
    std::string report(out.report.view());
    EXPECT_EQ(out.errors, 0) << report;
    EXPECT_FALSE(Exists(in.vendor));
    EXPECT_FALSE(Exists(in.logPath));
    EXPECT_EQ(PlatFakeRestartCount(), 0u);
    EXPECT_EQ(out.atRestart, 0);
    EXPECT_EQ(out.afterOwnEnd, in.own + "\n" + in.uninst + "\n");
    EXPECT_TRUE(Exists(in.own)) << "the copy deletes it, not the removal";
    // The uninstaller is reported as removed even though it still exists when RemoveInstallation
    // returns.
    EXPECT_NE(report.find("Removed " + std::string(in.own.c_str()) + "\r\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("restart"), std::string::npos) << report;
}

// Another installation's record naming a file of this one, beside this log
// or beside the uninstaller of another entry of this engine: the file stays
// for the last product to remove; a damaged record names nothing.
TEST(RemovalRun, AFileAnotherInstallationStillNamesStays) {
    Recorded in;
    Text elsewhere = in.root + "\\Other\\";
    MakeFolder(elsewhere);
    // Found because it lies beside this log; it names the DLL in upper case and must still match
    // this installation's Plug.dll.
    WriteFileText((in.uninst + "Plug B.unr").c_str(),
                  ("InstallRecord 2\r\nfile 1 2024-05-01 12:30:04 " + std::string(in.plugins.c_str()) +
                   "\\PLUG.DLL\r\n").c_str());
    // Found through the Tool C entry written below, whose UninstallString points at an uninstaller
    // in the Other folder.
    WriteFileText((elsewhere + "Tool C.unr").c_str(),
                  ("InstallRecord 1\r\nfile 1 2024-05-01 12:30:04 " + std::string(in.app.c_str()) + "readme.txt\r\n")
                      .c_str());
    // Its file line has no size or time, so the record is damaged and App.exe is not protected by
    // it.
    WriteFileText((elsewhere + "Broken.unr").c_str(), ("InstallRecord 2\r\nfile " + std::string(in.app.c_str()) + "App.exe\r\n").c_str());
    RegWriteString(RegRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tool C",
                   "UninstallString", "\"" + elsewhere + "Vazararo.exe\" \"Tool C\"");
    RemovalOutcome out = in.Remove();
    std::string report(out.report.view());
    EXPECT_EQ(out.errors, 0) << report;
    EXPECT_TRUE(Exists(in.plugins + "\\Plug.dll")) << report;
    EXPECT_TRUE(Exists(in.app + "readme.txt")) << report;
    EXPECT_FALSE(Exists(in.app + "App.exe")) << "a damaged record names nothing\n" << report;
    for (const char* name : {"Plugins\\Plug.dll\r\n", "App\\readme.txt\r\n"}) {
        size_t at = report.find(name);
        ASSERT_NE(at, std::string::npos) << name << "\n" << report;
        // The nearest kept prefix before the name must begin the same line as the name, i.e. the
        // file is on a line starting "Kept (another installation still uses it): ".
        EXPECT_EQ(report.rfind("Kept (another installation still uses it): ", at), report.rfind("\n", at) + 1)
            << name << "\n" << report;
    }
    EXPECT_TRUE(Exists(in.plugins)) << "the folder holding it stays";
    EXPECT_FALSE(Exists(in.logPath)) << "this installation is gone all the same";
}

// Another installation's build of a shared file in place of this one's: no
// change by the user when that installation's proven record gives its size
// and time, or when a removal left them; this one's own build, kept for
// another record, leaves its size and time for the last one.
TEST(RemovalRun, AnotherInstallationsBuildOfASharedFileIsNoChange) {
    // Proven means the other entry carries an UninstallDataSha256 value that ends with the SHA-256
    // of that record's bytes; Unproven means it has none.
    enum class Other { None, Proven, Unproven };
    const struct {
        const char* name;
        bool otherBuild;  // another installation's build is in place
        Other other;      // a record of another installation names the file
        bool left;        // a removal left the size and time in place
        bool kept;        // "changed after the installation"
        bool stays;
        bool leftAfter;   // the size and time are left for the last one
    } cases[] = {
        {"the other's build, its record proven", true, Other::Proven, false, false, true, false},
        {"the other's build, its record unproven", true, Other::Unproven, false, true, true, false},
        {"a build a removal left", true, Other::None, true, false, false, false},
        {"this one's build, another names it", false, Other::Unproven, false, false, true, true},
        {"changed by the user", true, Other::None, false, true, true, false},
    };
    // Under this key a removal that keeps a shared file leaves its size and time, as a value named
    // by the canonical path.
    const char kLeft[] = "SOFTWARE\\MorvelSetup\\SharedFiles";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorded in;
        Text plug = in.plugins + "\\Plug.dll", other = in.root + "\\Other\\";
        // The other build's text is longer than the planted "x", so its size differs from what
        // this installation recorded.
        if (c.otherBuild) WriteFileText(plug.c_str(), "another build, longer\r\n");
        uint64_t size = 0;
        uint32_t time = 0;
        ASSERT_TRUE(IsExistingFile(plug, &size, &time));
        // Converted as Recorded::File converts, so the stamps the other record and the left value
        // hold compare equal to the file on disk.
        time = PlatUtcDosTime(time);
        if (c.other != Other::None) {
            MakeFolder(other);
            InstallRecord theirs;
            AddRecordItem(theirs, RecordKind::File, plug, size, time);
            Text bytes = InstallRecordText(theirs);
            WriteFileText((other + "Tool C.unr").c_str(), bytes.c_str());
            Text key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tool C";
            RegWriteString(RegRoot::LocalMachine, key, "UninstallString", "\"" + other + "Vazararo.exe\" \"Tool C\"");
            if (c.other == Other::Proven)
                RegWriteString(RegRoot::LocalMachine, key, "UninstallDataSha256", Text(64, 'a') + " " + Sha256Text(bytes.view()));
        }
        // Row "a build a removal left": the stamp matches the other build in place, so the file is
        // not a user's change and goes, and the stamp is cleared.
        if (c.left) RegWriteString(RegRoot::LocalMachine, kLeft, CanonicalPath(plug), FileStampText(size, time));
        RemovalOutcome out = in.Remove();
        std::string report(out.report.view());
        EXPECT_EQ(out.errors, 0) << report;
        EXPECT_EQ(out.kept, c.kept ? 1 : 0) << report;
        EXPECT_EQ(Exists(plug), c.stays) << report;
        // The log stays exactly when something is kept as changed, so a kept file always means a
        // later run is still possible.
        EXPECT_EQ(Exists(in.logPath), c.kept) << report;
        // Only the row where this installation's own build is named elsewhere leaves the stamp
        // behind; every other row must end with no value.
        EXPECT_EQ(RegReadString(RegRoot::LocalMachine, kLeft, CanonicalPath(plug)),
                  c.leftAfter ? FileStampText(size, time) : Text());
    }
}

TEST(RemovalRun, ARecordedFileChangedSinceIsKept) {
    Recorded in;
    // Same one-byte size, time moved four seconds, which still differs once converted to DOS time
    // with its two-second steps.
    WriteAt(in.app + "readme.txt", in.logTime - 600 + 4);  // same size, other time
    // Two bytes instead of one: the size alone marks the file as changed.
    WriteFileText((in.app + "App.exe").c_str(), "xy");      // other size
    RemovalOutcome out = in.Remove();
    std::string report(out.report.view());
    EXPECT_EQ(out.errors, 0) << report;
    EXPECT_EQ(out.kept, 2) << report;
    EXPECT_TRUE(Exists(in.app + "readme.txt"));
    EXPECT_TRUE(Exists(in.app + "App.exe"));
    EXPECT_NE(report.find("App\\App.exe\r\n"), report.find("Kept (changed after the installation): ")) << report;
}

TEST(RemovalRun, WhatCouldNotBeRemovedStaysForASecondRun) {
    Recorded in;
    Text held = in.app + "Data\\one.dat";
    // Holding one.dat open makes its deletion fail; the hold is released right after the first run
    // so the second can remove it.
    PlatFakeHoldOpen(held.c_str());
    RemovalOutcome first = in.Remove();
    PlatFakeHoldOpen(nullptr);
    std::string report(first.report.view());
    EXPECT_EQ(first.errors, 1) << report;
    EXPECT_TRUE(Exists(held));
    EXPECT_FALSE(Exists(in.app + "App.exe")) << "the rest still goes";
    EXPECT_TRUE(Exists(in.logPath));
    EXPECT_EQ(RegReadString(RegRoot::LocalMachine, kKey, "DisplayName"), "MyEntry");
    EXPECT_EQ(PlatFakeRestartCount(), 0u);
    Text left;
    // The rewritten record lists only what stayed: the held file, its Data folder and the entry,
    // while App.exe has been dropped.
    ASSERT_EQ(ReadWholeFile(in.recordPath, &left), 0u);
    std::string text(left.view());
    EXPECT_NE(text.find(std::string(held.c_str())), std::string::npos) << text;
    EXPECT_NE(text.find("folder " + std::string(in.app.c_str()) + "Data\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("entry MyEntry\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("App.exe"), std::string::npos) << text;

    UninstallLogRecord again;
    ASSERT_EQ(ReadUninstallLog(in.logPath, again, nullptr), LogStatus::Ok);
    // paths.w must be set again because the Recorded constructor set it only on its own parsed
    // log, not in the file read back here.
    again.paths.w = in.plugins;
    // This call leaves the last two arguments at their defaults.
    RemovalOutcome second = RemoveInstallation(again, in.logPath, in.system, in.own, RemovalReporter());
    EXPECT_EQ(second.errors, 0) << second.report.c_str();
    EXPECT_FALSE(Exists(held));
    // Old.txt was never recorded, so the second run leaves it even though the log matches it.
    EXPECT_TRUE(Exists(in.app + "Data\\Old.txt")) << "never recorded";
    EXPECT_FALSE(Exists(in.logPath));
    EXPECT_FALSE(Exists(in.recordPath));
    EXPECT_EQ(RegReadString(RegRoot::LocalMachine, kKey, "DisplayName"), "");
}

// What stays on the disk stays in the record, so that no later run reports
// success while it is there; what the record makes the installation's goes.
TEST(RemovalRun, ARecordKeepsWhatStaysAndKnowsEveryInstallsFolders) {
    // plant changes the record or the disk before it is saved; leftLine is text the rewritten
    // record must still hold when the removal is incomplete.
    struct Case {
        const char* name;
        void (*plant)(Recorded& in);
        int errors, kept;
        const char* leftLine;  // in the rewritten record; nullptr: the removal is complete
    } cases[] = {
        {"an earlier install's destination is the installation's",
         [](Recorded& in) {
             Text v1 = in.root + "\\V1";
             MakeFolder(v1);
             WriteAt(v1 + "\\old.txt", in.logTime - 600);
             // Recording V1 as a destination makes it part of the installation, so its file and
             // the folder itself are removed too.
             AddRecordItem(in.record, RecordKind::Destination, v1);
             in.File(v1 + "\\old.txt");
             AddRecordItem(in.record, RecordKind::Folder, v1);
         },
         0, 0, nullptr},
        {"a refused item stays recorded",
         [](Recorded& in) {
             WriteAt(in.root + "\\outside.txt", in.logTime - 600);
             // outside.txt lies directly in the scratch root, outside every installation folder,
             // so the removal refuses it and counts an error.
             in.File(in.root + "\\outside.txt");
         },
         1, 0, "outside.txt\r\n"},
        {"a kept file stays recorded, and the entry with it",
         [](Recorded& in) { WriteAt(in.app + "readme.txt", in.logTime - 600 + 4); }, 0, 1, "readme.txt\r\n"},
        {"a folder that is now a file is left like a full one",
         [](Recorded& in) {
             WriteAt(in.plugins + "\\asfolder.txt", in.logTime - 600);
             AddRecordItem(in.record, RecordKind::Folder, in.plugins + "\\asfolder.txt");
         },
         0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorded in;
        c.plant(in);
        in.Save();
        // A complete case stops after its first run; an incomplete one must give the same errors
        // and kept count on the second run, proving the rewritten record still holds what stayed.
        for (int run = 1; run <= 2; ++run) {
            RemovalOutcome out = in.Remove();
            std::string report(out.report.view());
            EXPECT_EQ(out.errors, c.errors) << "run " << run << "\n" << report;
            EXPECT_EQ(out.kept, c.kept) << "run " << run << "\n" << report;
            EXPECT_EQ(report.find("successfully") != std::string::npos, c.leftLine == nullptr) << report;
            if (!c.leftLine) {
                EXPECT_FALSE(Exists(in.recordPath)) << report;
                // Holds for every complete case; only the first case ever creates V1.
                EXPECT_FALSE(Exists(in.root + "\\V1")) << report;
                break;
            }
            Text left;
            ASSERT_EQ(ReadWholeFile(in.recordPath, &left), 0u);
            EXPECT_NE(std::string(left.view()).find(c.leftLine), std::string::npos) << left.c_str();
            EXPECT_EQ(RegReadString(RegRoot::LocalMachine, kKey, "DisplayName"), "MyEntry");
            EXPECT_TRUE(Exists(in.logPath));
        }
    }
}

TEST(RemovalRun, ADamagedRecordStopsTheRemovalBeforeAnythingGoes) {
    Recorded in;
    // The file line lacks a time, so the whole record is rejected before any removal starts: one
    // error, nothing removed.
    WriteFileText(in.recordPath.c_str(), "InstallRecord 1\r\nfile 12 C:\\x\r\n");
    RemovalOutcome out = in.Remove();
    std::string report(out.report.view());
    EXPECT_EQ(out.errors, 1) << report;
    EXPECT_EQ(out.removed, 0) << report;
    EXPECT_TRUE(Exists(in.app + "App.exe"));
    EXPECT_TRUE(Exists(in.logPath));
    EXPECT_EQ(RegReadString(RegRoot::LocalMachine, kKey, "DisplayName"), "MyEntry");
    EXPECT_NE(report.find("is damaged"), std::string::npos) << report;
}

TEST(RemovalRun, TheSilentFormNeverStartsAProgram) {
    // Both with and without a record, the launch option written into the log must be ignored when
    // the silent argument is true.
    for (bool record : {false, true}) {
        Recorded in(true);
        if (!record) PlatDeleteFile(in.recordPath.c_str());
        RemoveInstallation(in.log, in.logPath, in.system, in.own, RemovalReporter(), true);
        EXPECT_EQ(PlatFakeRunCount(), 0u) << record;
    }
}

TEST(RemovalRun, AnUninstallerOtherLogsStillNeedStays) {
    for (bool record : {false, true}) {
        Recorded in;
        if (!record) PlatDeleteFile(in.recordPath.c_str());
        Text installed = in.uninst + "Vazararo.exe";
        // Another log beside the installed uninstaller still depends on it, so it must stay even
        // though this run was started from elsewhere.
        WriteFileText((in.uninst + "Other.uns").c_str(), "[DelApp]\r\n");
        // Run from elsewhere, as from a copy, so that the installed one could go at once.
        RemovalOutcome out = RemoveInstallation(in.log, in.logPath, in.system, in.root + "\\Copy.exe", RemovalReporter());
        EXPECT_EQ(out.errors, 0) << out.report.c_str();
        EXPECT_TRUE(Exists(installed)) << record;
        EXPECT_FALSE(Exists(in.logPath)) << record;
        EXPECT_EQ(PlatFakeRestartCount(), 0u) << record;
    }
}

}  // namespace

namespace {

// The record of a 64-bit-mode install on 64-bit Windows sends the removal to
// the 64-bit views, whichever view the uninstaller starts in; the same key in
// the 32-bit view is another installation's and stays.
TEST(RemovalRun, ARecordOfThe64BitModeRemovesInThe64BitViews) {
    // Mode 64 must work on the native view's entry and leave the 32-bit one; mode 0 does the
    // opposite.
    for (int32_t modeBits : {64, 0}) {
        SCOPED_TRACE(modeBits);
        Recorded in;
        PlatFakeWindows64(true);
        // Writes a second entry under the same key in the native view, then switches back so the
        // fixture's entry stays in the 32-bit view.
        PlatUseNativeView(true);
        RegWriteString(RegRoot::LocalMachine, kKey, "DisplayName", "MyEntry 64");
        PlatUseNativeView(false);
        in.record.modeBits = modeBits;
        in.Save();
        RemovalOutcome out = in.Remove();
        EXPECT_EQ(out.errors, 0) << out.report.c_str();
        // After the removal the native view must be on only for a 64-bit-mode record.
        EXPECT_EQ(PlatFakeNativeViewOn(), modeBits == 64);
        PlatUseNativeView(true);
        EXPECT_EQ(RegReadString(RegRoot::LocalMachine, kKey, "DisplayName"), modeBits == 64 ? "" : "MyEntry 64");
        PlatUseNativeView(false);
        EXPECT_EQ(RegReadString(RegRoot::LocalMachine, kKey, "DisplayName"), modeBits == 64 ? "MyEntry" : "");
        // The registry is cleared at the end of each pass so the next mode starts without either
        // view's entry.
        PlatFakeRegistryClear();
    }
}

}  // namespace
