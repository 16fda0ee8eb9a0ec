// The checks that keep a user's changes to the uninstall data from reaching
// the machine: the digests, the old records' local times, the files another
// installation still names, and items in the system's folders.
#include <gtest/gtest.h>

#include "support/sha256.h"
#include "uninstall/data_proof_rules.h"
#include "uninstall/recorded_file_rules.h"
#include "uninstall_data/record_time_rules.h"
#include "uninstall/shared_file_rules.h"
#include "uninstall/system_item_rules.h"

namespace {

// Packs a date the way a FAT timestamp holds it: years past 1980 from bit 25, the month from bit
// 21, the day from bit 16, the hour from bit 11, the minute from bit 5, and the seconds halved in
// the low bits, so an odd second loses one.
uint32_t Fat(int year, int month, int day, int hour, int minute, int second) {
    // No field is range-checked, so a date no calendar has, such as February 30, still packs and
    // reaches the rule under test.
    return static_cast<uint32_t>((year - 1980) << 25 | month << 21 | day << 16 | hour << 11 | minute << 5 | second / 2);
}

}  // namespace

// DataDigestText builds the value stored at install from the log and the record. ProveData later
// compares that value with fresh digests and names the first file that no longer matches.
TEST(DataProof, EachFileIsCheckedAndNamed) {
    const std::string log = "[DelApp]\r\n~n=App\r\n", record = "InstallRecord 2\r\nfile 1 ...\r\n";
    Text stored = DataDigestText(log, record);
    // The length pins the stored text's shape, so a value of another length, such as "00" below,
    // is told apart from a proper one.
    EXPECT_EQ(stored.size(), 129u);
    struct Case {
        const char* name;
        bool entry;
        Text stored;
        std::string log;
        bool recordExists;
        std::string record;
        DataProof expected;
    } cases[] = {
        {"as installed", true, stored, log, true, record, DataProof::Proven},
        {"one byte of the log", true, stored, log + " ", true, record, DataProof::LogChanged},
        {"a line added to the record", true, stored, log, true, record + "file 9 x C:\\windows\\a.ini\r\n",
         DataProof::RecordChanged},
        {"the record removed, to fall back to the log's patterns", true, stored, log, false, "",
         DataProof::RecordChanged},
        {"both changed: the log is named", true, stored, log + "x", true, record + "x", DataProof::LogChanged},
        {"the two swapped", true, stored, record, true, log, DataProof::LogChanged},
        {"a value of another shape", true, "00", log, true, record, DataProof::LogChanged},
        {"an entry from before the digests", true, "", log, true, record, DataProof::EarlierInstall},
        {"no entry: a log nobody vouches for", false, stored, log, true, record, DataProof::NoEntry},
    };
    // Only digests reach ProveData, never the texts. The cases show that a missing entry is
    // checked before anything else, that an empty stored value reads as an earlier install, and
    // that the log is named before the record when both differ.
    for (const Case& c : cases) {
        DataFacts facts;
        facts.entryExists = c.entry;
        facts.stored = c.stored;
        facts.logDigest = Sha256Text(c.log);
        facts.recordExists = c.recordExists;
        // The record's digest is filled even when recordExists is false; the "record removed" case
        // shows that the flag alone is enough for RecordChanged.
        facts.recordDigest = Sha256Text(c.record);
        EXPECT_EQ(ProveData(facts), c.expected) << c.name;
    }
    // The refusal names the record's path for RecordChanged and the log's path for LogChanged. The
    // fourth argument appears in neither message, and Proven yields an empty string, which means
    // no refusal.
    EXPECT_EQ(DataProofRefusal(DataProof::RecordChanged, "C:\\o\\App.uns", "C:\\o\\App.unr", "K"),
              "C:\\o\\App.unr was changed or removed after the install");
    EXPECT_EQ(DataProofRefusal(DataProof::LogChanged, "C:\\o\\App.uns", "C:\\o\\App.unr", "K"),
              "C:\\o\\App.uns was changed after the install");
    EXPECT_EQ(DataProofRefusal(DataProof::Proven, "a", "b", "K"), "");
}

// A second-version record must hold the file's UTC time exactly. A first-version record holds a
// local time, which matches when it differs from UTC by a real zone offset, from 20:30 the day
// before up to 15:30 (+14), with the seconds equal. An offset of +1:10 fails, while +5:30 and
// +5:45 pass.
TEST(RecordTimes, FirstVersionLocalTimesMatchAcrossZonesAndClockChanges) {
    const uint32_t utc = Fat(2024, 3, 31, 1, 30, 4);
    struct Case {
        const char* name;
        uint32_t recorded;
        bool local;
        bool matches;
        // Zero stands for "use utc", so only a case that needs another file time sets this field.
        uint32_t file = 0;  // the file's time in UTC, when not utc
    } cases[] = {
        {"UTC, second version", utc, false, true},
        {"an hour off, second version", Fat(2024, 3, 31, 2, 30, 4), false, false},
        {"local as UTC", utc, true, true},
        {"daylight saving, an hour later", Fat(2024, 3, 31, 2, 30, 4), true, true},
        {"west of UTC, the day before", Fat(2024, 3, 30, 20, 30, 4), true, true},
        {"India, +5:30", Fat(2024, 3, 31, 7, 0, 4), true, true},
        {"Nepal, +5:45", Fat(2024, 3, 31, 7, 15, 4), true, true},
        {"Kiribati, +14", Fat(2024, 3, 31, 15, 30, 4), true, true},
        {"beyond any zone, +15", Fat(2024, 3, 31, 16, 30, 4), true, false},
        {"two seconds off", Fat(2024, 3, 31, 2, 30, 6), true, false},
        {"ten minutes off", Fat(2024, 3, 31, 2, 40, 4), true, false},
        {"no date at all", 0, true, false},
        {"the 30th of February", Fat(2024, 2, 30, 1, 30, 4), true, false},
        {"the 29th of February of a leap year", Fat(2024, 2, 29, 7, 0, 4), true, true, Fat(2024, 2, 29, 1, 30, 4)},
        {"the 29th of February of another year", Fat(2023, 2, 29, 7, 0, 4), true, false, Fat(2023, 2, 29, 1, 30, 4)},
        {"the 31st of December", Fat(2024, 12, 31, 23, 30, 4), true, true, Fat(2025, 1, 1, 0, 30, 4)},
    };
    // For February 29 the file time is given too: 07:00 against 01:30 is +5:30 in 2024, but 2023
    // has no such day, so it fails. The last case crosses a year: 23:30 on December 31 is one hour
    // west of 00:30 on January 1.
    for (const Case& c : cases)
        EXPECT_EQ(RecordedTimeMatches(c.recorded, c.local, c.file ? c.file : utc), c.matches) << c.name;
    // January 2 of 1980 is one day past the start of the count, plus two seconds: 86400 + 2 =
    // 86402.
    EXPECT_EQ(FatTimeSeconds(Fat(1980, 1, 2, 0, 0, 2)), 86402);
    // From February 28 to March 1 of 2024 the count passes February 29, so it spans two days,
    // 172800 seconds.
    EXPECT_EQ(FatTimeSeconds(Fat(2024, 3, 1, 0, 0, 0)) - FatTimeSeconds(Fat(2024, 2, 28, 0, 0, 0)), 2 * 86400)
        << "a leap year";
}

// Only the File and Backup items of another record count as named; its Folder and Shortcut do not.
// Matching is by the whole path once the spelling is made one, so case, slash direction, "." parts
// and a trailing dot do not matter, but a shorter or longer name does.
TEST(SharedFiles, AFileAnotherRecordNamesStays) {
    InstallRecord other;
    AddRecordItem(other, RecordKind::File, "C:\\Plugins\\Shared\\runtime.dll", 10, 1);
    AddRecordItem(other, RecordKind::Backup, "C:\\Plugins\\Shared\\Settings_backup_0.ini", 10, 1);
    AddRecordItem(other, RecordKind::Folder, "C:\\Plugins\\Shared");
    AddRecordItem(other, RecordKind::Shortcut, "C:\\Start\\B.lnk");
    NamedPaths named;
    AddNamedPaths(named, other);
    InstallRecord more;
    // Three hundred paths from a second record check that every added record is kept. f299 matches
    // while f3000 does not, so a prefix is no match.
    for (int i = 0; i < 300; ++i) AddRecordItem(more, RecordKind::File, "C:\\B\\f" + Text(std::to_string(i)), 1, 1);
    AddNamedPaths(named, more);
    struct Case {
        const char* path;
        bool named;
    } cases[] = {
        {"C:\\Plugins\\Shared\\runtime.dll", true},
        {"c:/plugins/shared/RUNTIME.DLL", true},
        {"C:\\Plugins\\Shared\\.\\runtime.dll.", true},
        {"C:\\Plugins\\Shared\\Settings_backup_0.ini", true},
        {"C:\\Plugins\\Shared\\PlugA.dll", false},
        {"C:\\Plugins\\Shared", false},
        {"C:\\Start\\B.lnk", false},
        {"C:\\B\\f299", true},
        {"C:\\B\\f3000", false},
        {"C:\\Plugins\\Shared\\runtime", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsNamedElsewhere(named, c.path), c.named) << c.path;
    NamedPaths none;
    // An empty set names nothing.
    EXPECT_FALSE(IsNamedElsewhere(none, "C:\\Plugins\\Shared\\runtime.dll"));
}

// Two products ship different builds of one file: only a proven record's
// size and time say that another installation wrote what is there now.
TEST(SharedFiles, AProvenRecordTellsWhichBuildItWrote) {
    // The three records are one proven with the stamps of what it wrote, one added without proof,
    // and one proven but of the first version.
    InstallRecord proven, planted, firstVersion;
    AddRecordItem(proven, RecordKind::File, "C:\\Common\\Shared\\shared.dll", 2000, 77);
    AddRecordItem(proven, RecordKind::Backup, "C:\\Common\\Shared\\shared.ini", 5, 9);
    AddRecordItem(planted, RecordKind::File, "C:\\Common\\Shared\\user.dll", 40, 50);
    AddRecordItem(firstVersion, RecordKind::File, "C:\\Common\\Shared\\old.dll", 40, 50);
    firstVersion.localTimes = true;
    NamedPaths named;
    // The third argument marks the record proven. IsWrittenElsewhere takes only such records, and
    // only when the path, size and time all agree with a single item.
    AddNamedPaths(named, proven, true);
    AddNamedPaths(named, planted);
    AddNamedPaths(named, firstVersion, true);
    struct Case {
        const char* path;
        uint64_t size;
        uint32_t time;
        bool written;
    } cases[] = {
        {"C:\\Common\\Shared\\shared.dll", 2000, 77, true},
        {"c:/common/shared/SHARED.DLL", 2000, 77, true},
        {"C:\\Common\\Shared\\shared.ini", 5, 9, true},
        {"C:\\Common\\Shared\\shared.dll", 2000, 78, false},  // the user's, written later
        {"C:\\Common\\Shared\\shared.dll", 2001, 77, false},
        {"C:\\Common\\Shared\\shared.ini", 2000, 77, false},  // another file's stamp
        {"C:\\Common\\Shared\\user.dll", 40, 50, false},      // named, but no proof: it only keeps
        {"C:\\Common\\Shared\\old.dll", 40, 50, false},       // a local time matches only within a zone
        {"C:\\Common\\Shared\\other.dll", 2000, 77, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsWrittenElsewhere(named, c.path, c.size, c.time), c.written) << c.path;
    // IsNamedElsewhere ignores proof, so the unproven record's file is still named even though no
    // installation is shown to have written it.
    EXPECT_TRUE(IsNamedElsewhere(named, "C:\\Common\\Shared\\user.dll"));
    EXPECT_TRUE(IsNamedElsewhere(named, "C:\\Common\\Shared\\shared.dll"));
}

// The cases show RecordedFileStep's order. A waiting rename means AtRestart before anything else.
// A file still matching this installation is deleted, or handed over when another record names it.
// Another installation's proven build is shared. A file left by an earlier removal is deleted
// unless a record still names it, and any other change by the user is kept.
TEST(SharedFiles, WhatBecomesOfARecordedFile) {
    using S = PlanStep;
    struct Case {
        const char* name;
        bool own, named, written, left, waits;
        PlanStep step;
    } cases[] = {
        {"this installation's file", true, false, false, false, false, S::Delete},
        {"this one's, another still names it", true, true, false, false, false, S::HandOver},
        {"another installation's build, still installed", false, true, true, false, false, S::Shared},
        {"changed by the user", false, false, false, false, false, S::Keep},
        {"changed by the user, another names it unproven", false, true, false, false, false, S::Keep},
        {"left by a removal, the last one now", false, false, false, true, false, S::Delete},
        {"left by a removal, a third still names it", false, true, false, true, false, S::Shared},
        {"the new version waits for the restart", false, false, false, false, true, S::AtRestart},
        {"waits, though in place already", true, true, false, false, true, S::AtRestart},
    };
    for (const Case& c : cases) {
        RecordedFileFacts f;
        f.ownMatches = c.own;
        f.namedElsewhere = c.named;
        f.writtenElsewhere = c.written;
        f.leftByRemoval = c.left;
        f.renameWaits = c.waits;
        EXPECT_EQ(RecordedFileStep(f), c.step) << c.name;
    }
}

TEST(SharedFiles, TheRenameThatWaitsForTheRestart) {
    using namespace std::string_literals;
    const std::string renames = "\\??\\C:\\Vst\\App\\~rb1-0.tmp\0!\\??\\C:\\Vst\\App\\App.dll\0"
                                "\\??\\C:\\Temp\\x.tmp\0\0"
                                "\\??\\C:\\Vst\\App\\~rb2-0.tmp\0!\\??\\C:\\Vst\\App\\Two.dll\0"
                                "\\??\\C:\\Vst\\App\\~rb3-0.tmp\0!\\??\\C:\\Vst\\App\\Two.dll"s;
    struct Case {
        const char* target;
        const char* source;
    } cases[] = {
        {"C:\\Vst\\App\\App.dll", "C:\\Vst\\App\\~rb1-0.tmp"},
        {"c:/vst/app/APP.DLL", "C:\\Vst\\App\\~rb1-0.tmp"},
        {"C:\\Vst\\App\\Two.dll", "C:\\Vst\\App\\~rb3-0.tmp"},  // the last rename wins
        {"C:\\Temp\\x.tmp", ""},                                   // deleted, not replaced
        {"C:\\Vst\\App\\Three.dll", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(WaitingRenameSource(renames, c.target), c.source) << c.target;
    EXPECT_EQ(WaitingRenameSource("", "C:\\Vst\\App\\App.dll"), "");
}

// A folder two products share goes at the restart after what an earlier
// removal left to it; a rename into it, or a deletion beside it, keeps it.
TEST(SharedFiles, AFolderGoesAfterTheDeletionsWaitingBelowIt) {
    using namespace std::string_literals;
    // Three deletions wait here: App.dll, the App folder itself and x.tmp, after one rename into
    // App.dll.
    const std::string renames = "\\??\\C:\\Vst\\App\\~rb1.tmp\0!\\??\\C:\\Vst\\App\\App.dll\0"
                                "\\??\\C:\\Vst\\App\\App.dll\0\0"
                                "\\??\\C:\\Vst\\App\0\0"
                                "\\??\\C:\\Temp\\x.tmp\0\0"s;
    struct Case {
        const char* folder;
        bool waits;
    } cases[] = {
        {"C:\\Vst", true},
        {"c:/vst/", true},
        {"C:\\Vst\\App", true},       // its file goes first
        {"C:\\Vst\\App\\Sub", false},  // nothing below it goes
        {"C:\\Vs", false},              // a name that only starts alike
        {"C:\\Temp\\x.tmp", false},   // the deletion itself is no deletion below it
        {"", false},
    };
    // A folder waits when a deletion lies strictly below it. Paths are compared by whole parts
    // after the spelling is made one, so "C:\Vs" is not above "C:\Vst", and a trailing slash does
    // not matter.
    for (const Case& c : cases) EXPECT_EQ(DeletionWaitsBelow(renames, c.folder), c.waits) << c.folder;
    // Only a deletion counts: a rename into the folder leaves it a file.
    EXPECT_FALSE(DeletionWaitsBelow("\\??\\C:\\Vst\\App\\~rb1.tmp\0!\\??\\C:\\Vst\\App\\App.dll"s, "C:\\Vst"));
    // With nothing waiting, no folder waits.
    EXPECT_FALSE(DeletionWaitsBelow("", "C:\\Vst"));
}

TEST(SharedFiles, TheUninstallerFolderOfAnEntry) {
    struct Case {
        const char* uninstallString;
        const char* folder;
    } cases[] = {
        {"\"C:\\Program Files\\Vendor\\Vazararo.exe\" \"My App\"", "C:\\Program Files\\Vendor\\"},
        {"C:\\Program Files\\Vendor\\Vazararo.exe", "C:\\Program Files\\Vendor\\"},
        {"C:\\Vendor\\vazararo.EXE /S", "C:\\Vendor\\"},
        {"\"C:\\Program Files\\Other\\uninst.exe\" /x", ""},
        {"MsiExec.exe /X{1234}", ""},
        {"\"Vazararo.exe\"", ""},
        {"\"C:\\Vendor\\Vazararo.exe", ""},
        {"", ""},
        // One spelling, the one the other rules compare.
        {"C:\\Vendor\\.\\Old\\..\\Vazararo.exe", "C:\\Vendor\\"},
        // The name after a drive's ":" of a path that is not full.
        {"C:Vazararo.exe", ""},
        {"/exV\xBA\\C:Vazararo.exe", ""},
    };
    // UninstallerFolderOfEntry returns the folder of the command's program, with its trailing
    // backslash, only when that program is Vazararo.exe in any case of letters and its path is
    // full. Quotes, when present, must close, and arguments after the path, quoted or not, are
    // passed over.
    for (const Case& c : cases) EXPECT_EQ(UninstallerFolderOfEntry(c.uninstallString), c.folder) << c.uninstallString;
}

TEST(SystemItems, AnItemInTheSystemsFoldersNeedsALogLine) {
    UninstallLogRecord log;
    log.n = "PlugA";
    log.paths.a = "C:\\Plugins\\PlugA";
    log.paths.o = "C:\\Plugins\\PlugA";
    log.files[log.fileCount++] = LogFileLine{"*.*", 'a'};
    log.files[log.fileCount++] = LogFileLine{"PlugA.ini", 'w'};
    log.files[log.fileCount++] = LogFileLine{"Vendor\\*.dll", 't'};
    log.files[log.fileCount++] = LogFileLine{"*.ini", 'w'};  // refused: every file of the Windows folder
    log.files[log.fileCount++] = LogFileLine{"victim.ini", 'e'};
    SystemFolders system = {"C:\\windows", "C:\\windows\\system32", "C:\\Start\\Programs", "C:\\Plugins\\PlugA"};
    RemovalFolders folders = ResolveFolders(log, system);
    struct Case {
        const char* path;
        bool system;
        bool named;
    } cases[] = {
        {"C:\\windows\\PlugA.ini", true, true},
        {"C:\\WINDOWS\\pluga.INI", true, true},
        {"C:\\windows\\victim-system.ini", true, false},
        {"C:\\windows\\victim.ini", true, false},
        {"C:\\windows\\system32\\Vendor\\PlugA.dll", true, true},
        {"C:\\windows\\system32\\Vendor\\PlugA.exe", true, false},
        {"C:\\windows\\system32\\PlugA.dll", true, false},
        // "PlugA.ini=~w\\System32" is logged as "PlugA.ini=~w": the line covers the folders below ~w.
        {"C:\\windows\\system32\\PlugA.ini", true, true},
        {"C:\\windows\\system32\\Other.ini", true, false},
        {"C:\\Plugins\\PlugA\\PlugA.dll", false, true},
    };
    for (const Case& c : cases) {
        // Both checks take the canonical path, so C:\WINDOWS\pluga.INI counts as PlugA.ini.
        Text full = CanonicalPath(c.path);
        EXPECT_EQ(IsInSystemFolders(full, folders), c.system) << c.path;
        EXPECT_EQ(NamedByALogLine(full, log, folders), c.named) << c.path;
    }
}

TEST(SystemItems, NamesMatchAsTheCopyMatchedThem) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.*", "README", true},  {"*.*", "a.b.c", true},     {"*.dll", "X.DLL", true},
        {"*.dll", "x.dll.bak", false}, {"a?c.txt", "abc.txt", true}, {"a?c.txt", "ac.txt", false},
        {"PlugA.ini", "plugA.INI", true}, {"PlugA.ini", "PlugA.ini2", false}, {"*", "", true},
    };
    // NameMatches ignores case and anchors both ends of the name. "*.*" takes a name without a
    // dot, "*.dll" refuses a longer ending, "?" takes exactly one character and "*" takes the
    // empty name.
    for (const Case& c : cases) EXPECT_EQ(NameMatches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}
