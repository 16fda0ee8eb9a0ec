#include "uninstaller/silent_removal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>
#include <string>

#include "install/uninstall_data_digest.h"
#include "support/sha256.h"
#include "platform/posix/fake_hooks.h"
#include "support/registry.h"
#include "scratch_folder.h"
#include "uninstall_data/run_journal.h"
#include "uninstaller/exit_code_rules.h"

namespace {

std::string FilePartOf(const Text& path) {
    std::string p = path.c_str();
    return p.substr(p.rfind('\\') + 1);
}

// One installed file, the uninstaller beside its log, as the installer leaves them.
struct Installed {
    std::string root = ScratchFolder();
    std::string app = root + "\\App";
    std::string uninst = root + "\\Uninst";
    SystemFolders system;

    Installed() {
        PlatFakeRegistryClear();
        PlatFakeRemovalClear();
        MakeFolder(app);
        MakeFolder(uninst);
        WriteFileText(app + "\\a.txt", "a");
        WriteFileText(uninst + "\\Vazararo.exe", "x");
        WriteFileText(uninst + "\\App.uns", "[DelApp]\r\n~n=App\r\n\r\n[DelPaths]\r\n~a=" + app +
                                                "\r\n~i=\r\n~o=~w\r\n~t=\r\n~w=\r\n\r\n[DelFiles]\r\n*.*=~a\r\n"
                                                "App.uns=~o\r\n\r\n[DelSpecialIcons]\r\n\r\n[DelOptions]\r\n");
        system = SystemFolders{"C:\\windows", "C:\\windows\\system32", Text((root + "\\Programs").c_str()),
                               Text(uninst.c_str())};
        // Every log this installer writes has its entry.
        RegWriteString(RegRoot::LocalMachine, kKey, "UninstallString", Text((uninst + "\\Vazararo.exe").c_str()));
    }

    static constexpr char kKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\App";

    // The record and the digests an install of this version leaves.
    void Record() {
        std::string text = "InstallRecord 2\r\nfile 1 2024-05-01 12:30:04 " + app + "\\a.txt\r\n";
        WriteFileText(uninst + "\\App.unr", text);
        ASSERT_EQ(StoreDataDigest(kKey, Sha256Text(ReadFileText(uninst + "\\App.uns")), text), 0u);
    }

    int Remove(const std::string& report, bool nameTheLog = true, Text* afterOwnEnd = nullptr) {
        UninstallArguments args;
        args.silent = true;
        args.reportFile = report.c_str();
        LogCandidates none;
        Text log = nameTheLog ? Text((uninst + "\\App.uns").c_str()) : Text();
        return RemoveSilently(args, log, none, system, Text((uninst + "\\Vazararo.exe").c_str()), afterOwnEnd);
    }
};

// Setup writes a byte-order mark before the log of every UTF-8 script; the
// entry's digest is of the bytes as written, the mark with them.
TEST(SilentRemoval, ALogWithAByteOrderMarkIsProvenAndRemoved) {
    Installed in;
    WriteFileText(in.uninst + "\\App.uns", "\xEF\xBB\xBF" + ReadFileText(in.uninst + "\\App.uns"));
    in.Record();
    // The time the record gives the file, 2024-05-01 12:30:04 UTC.
    std::string file = in.app + "/a.txt";
    for (char& c : file)
        if (c == '\\') c = '/';
    const timespec recorded[2] = {{1714566604, 0}, {1714566604, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), recorded, 0), 0);
    std::string report = in.root + "\\r.log";
    EXPECT_EQ(in.Remove(report), kExitRestartNeeded) << ReadFileText(report);
    EXPECT_FALSE(FileExists(in.app + "\\a.txt"));
}

TEST(SilentRemoval, AReportThatCannotBeWrittenIsNoCompleteRemoval) {
    Installed in;
    EXPECT_EQ(in.Remove(in.root + "\\no\\such\\dir\\r.log"), kExitWithErrors);
    EXPECT_FALSE(FileExists(in.app + "\\a.txt")) << "the removal itself runs";
}

// Run from its copy, the uninstaller's file and folder are listed for after
// the original has ended; run as the installed program, they wait for a
// restart, and the code says so.
TEST(SilentRemoval, TheReportIsAppendedAndTheCodeSaysHowItWent) {
    for (bool fromCopy : {true, false}) {
        SCOPED_TRACE(fromCopy ? "from a copy" : "as the installed program");
        Installed in;
        std::string report = in.root + "\\r.log";
        WriteFileText(report, "earlier\r\n");
        Text afterOwnEnd;
        EXPECT_EQ(in.Remove(report, true, fromCopy ? &afterOwnEnd : nullptr),
                  fromCopy ? kExitCompleted : kExitRestartNeeded);
        std::string text = ReadFileText(report);
        EXPECT_EQ(text.rfind("earlier\r\n", 0), 0u) << text;
        EXPECT_NE(text.find("Uninstall successfully completed.\r\n"), std::string::npos) << text;
        EXPECT_EQ(afterOwnEnd, fromCopy ? in.uninst + "\\Vazararo.exe\n" + in.uninst + "\\\n" : "");
        EXPECT_EQ(PlatFakeRestartCount(), fromCopy ? 0u : 2u);
    }

    std::string report = ScratchFolder() + "\\r.log";

    Installed none;
    EXPECT_EQ(none.Remove(report, false), kExitNoLog);
    EXPECT_NE(ReadFileText(report).find("ERROR: no uninstall log found in "), std::string::npos);
    EXPECT_TRUE(FileExists(none.app + "\\a.txt"));
}

// What the read gave and what the removal met reach the exit code, not only
// the mapping's own table.
TEST(SilentRemoval, ADamagedLogOrAnErrorLineSetsTheExitCode) {
    Installed damaged;
    WriteFileText(damaged.uninst + "\\App.uns", "[DelApp]\r\n~n=App\r\n");
    EXPECT_EQ(damaged.Remove(damaged.root + "\\r.log"), 4);
    EXPECT_TRUE(FileExists(damaged.app + "\\a.txt")) << "nothing is removed after a damaged log";

    Installed oneError;
    std::string log = ReadFileText(oneError.uninst + "\\App.uns");
    log.insert(log.find("App.uns=~o"), "..\\*.*=~a\r\n");
    WriteFileText(oneError.uninst + "\\App.uns", log);
    EXPECT_EQ(oneError.Remove(oneError.root + "\\r.log"), 1);
    EXPECT_FALSE(FileExists(oneError.app + "\\a.txt")) << "the other lines still run";
}

// An administrator's command names the product when there are several: none
// is picked for them.
TEST(SilentRemoval, SeveralLogsAndNoneNamedRemoveNothing) {
    Installed in;
    WriteFileText(in.uninst + "\\Other.uns", ReadFileText(in.uninst + "\\App.uns"));
    LogCandidates found;
    FindLogs(Text(in.uninst.c_str()), found);
    ASSERT_EQ(found.count, 2);
    UninstallArguments args;
    args.silent = true;
    const std::string report = in.root + "\\r.log";
    args.reportFile = report.c_str();
    EXPECT_EQ(RemoveSilently(args, Text(), found, in.system, Text((in.uninst + "\\Vazararo.exe").c_str()), nullptr),
              kExitNoLog);
    EXPECT_NE(ReadFileText(report).find("ERROR: several uninstall logs"), std::string::npos) << ReadFileText(report);
    EXPECT_TRUE(FileExists(in.app + "\\a.txt"));
    EXPECT_TRUE(FileExists(in.uninst + "\\App.uns"));
}

// "*.uns" also finds "x.unsafe" through its short name on Windows: only a
// name that ends in ".uns" is offered as a log.
TEST(FindLogs, OnlyNamesEndingInUnsAreLogs) {
    Installed in;
    WriteFileText(in.uninst + "\\x.unsafe", ReadFileText(in.uninst + "\\App.uns"));
    WriteFileText(in.uninst + "\\y.UNS", ReadFileText(in.uninst + "\\App.uns"));
    PlatFakeShortNames(true);
    LogCandidates found;
    FindLogs(Text(in.uninst.c_str()), found);
    PlatFakeShortNames(false);
    std::set<std::string> names;
    for (int32_t k = 0; k < found.count; ++k) names.insert(FilePartOf(found.paths[k]));
    EXPECT_EQ(names, (std::set<std::string>{"App.uns", "y.UNS"}));
}

// The log and the record are proven by the entry's digests before anything
// goes: a change to either, a record removed (to fall back to the log's
// patterns) or a log without its entry removes nothing, names the file and
// ends with the damaged-log code.
TEST(SilentRemoval, ChangedUninstallDataRemoveNothing) {
    struct Case {
        const char* name;
        void (*change)(Installed& in);
        const char* named;  // in the report
    } cases[] = {
        {"a line added to the log",
         [](Installed& in) {
             std::string log = ReadFileText(in.uninst + "\\App.uns");
             log.insert(log.find("App.uns=~o"), "*.ini=~w\r\n");
             WriteFileText(in.uninst + "\\App.uns", log);
         },
         "App.uns was changed after the install"},
        {"a line added to the record",
         [](Installed& in) {
             WriteFileText(in.uninst + "\\App.unr", ReadFileText(in.uninst + "\\App.unr") + "file 1 2024-05-01 12:30:04 " +
                                                       in.root + "\\other.txt\r\n");
         },
         "App.unr was changed or removed after the install"},
        {"the record removed", [](Installed& in) { RemoveTree(in.uninst + "\\App.unr"); },
         "App.unr was changed or removed after the install"},
        {"the entry gone", [](Installed&) { PlatFakeRegistryClear(); }, "is missing"},
        // Only Setup puts an unfinished install back: its kept files would stay behind.
        {"an install of it unfinished",
         [](Installed& in) {
             Text journal = (in.uninst + "\\App.unj").c_str();
             WriteFileText(journal.c_str(), "RunJournal 1\r\n");
             ASSERT_EQ(RegWriteString(RegRoot::LocalMachine, kJournalProofKey, journal, "1 x"), 0u);
         },
         "did not finish"},
    };
    for (const Case& c : cases) {
        Installed in;
        in.Record();
        WriteFileText(in.root + "\\other.txt", "x");
        c.change(in);
        std::string report = in.root + "\\r.log";
        EXPECT_EQ(in.Remove(report), 4) << c.name;
        std::string text = ReadFileText(report);
        EXPECT_NE(text.find(c.named), std::string::npos) << c.name << "\n" << text;
        EXPECT_TRUE(FileExists(in.app + "\\a.txt")) << c.name;
        EXPECT_TRUE(FileExists(in.root + "\\other.txt")) << c.name;
        EXPECT_TRUE(FileExists(in.uninst + "\\App.uns")) << c.name;
    }
}

}  // namespace
