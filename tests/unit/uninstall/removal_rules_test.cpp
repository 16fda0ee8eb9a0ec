/*
 * Tests the uninstaller's guard rules one at a time: how a log's folder letters resolve, which
 * patterns reach outside their folder, which log lines and record items are refused, how spellings
 * of a path come to one form, which folders the system keeps, the uninstall entry's key, and how
 * the command line and the copy's switch are read. LogWith builds a log with a fixed name and
 * folder plus the given lines. kSystem and MachineFolders are the fixed system folders the
 * expected paths build on.
 */
#include "uninstall/removal_rules.h"

#include <gtest/gtest.h>

#include "uninstall/log_choice.h"

namespace {

// Lines are stored in the order given and counted in fileCount, so index 0 is the first line
// passed.
UninstallLogRecord LogWith(std::initializer_list<LogFileLine> lines) {
    UninstallLogRecord log;
    log.n = "App";
    log.paths.a = "C:\\App";
    for (const LogFileLine& line : lines) log.files[log.fileCount++] = line;
    return log;
}

// The system folders in lower case. Resolved paths keep this spelling, while the kept-folder tests
// show that matching ignores case.
const SystemFolders kSystem = {"C:\\windows", "C:\\windows\\system32", "C:\\Start\\Programs", "C:\\Common\\App"};

TEST(RemovalRules, LettersResolveAsTheInstallerExpandedThem) {
    // Each case sets two letter values and the folders they must resolve to, each ending in a
    // backslash. Letters inside a value expand in turn: ~a\Win builds on C:\App, and ~w\Sys builds
    // on that, giving C:\App\Win\Sys\. ~1 and ~v take C:\Progs and Vst from the registered
    // folders.
    struct Case {
        const char* name;
        const char* t;
        const char* w;
        const char* expectT;
        const char* expectW;
    } cases[] = {
        {"empty: the system's own", "", "", "C:\\windows\\system32\\", "C:\\windows\\"},
        {"written with other letters", "~w\\Sys", "~a\\Win", "C:\\App\\Win\\Sys\\", "C:\\App\\Win\\"},
        {"with the registry's folders", "~c\\Sys", "~1\\~v", "C:\\Common\\Sys\\", "C:\\Progs\\Vst\\"},
    };
    for (const Case& c : cases) {
        UninstallLogRecord log = LogWith({});
        log.paths.o = "~c";
        log.paths.t = c.t;
        log.paths.w = c.w;
        RemovalFolders f = ResolveFolders(log, kSystem, RegisteredFolders{"C:\\Progs", "Vst", "C:\\Common"});
        EXPECT_EQ(f.a, "C:\\App\\") << c.name;
        EXPECT_EQ(f.t, c.expectT) << c.name;
        EXPECT_EQ(f.w, c.expectW) << c.name;
        EXPECT_EQ(f.o, "C:\\Common\\App\\") << c.name;
        EXPECT_EQ(FolderOfLetter(f, 'e'), f.a) << c.name;
        EXPECT_EQ(FolderOfLetter(f, 'c'), "") << c.name;
    }
}

TEST(RemovalRules, ReachingOutside) {
    // A pattern reaches outside through a .. part with either slash, a leading backslash, or any
    // drive letter, even in the drive-relative C:x.txt. A .. inside a name, as in a..b.txt, does
    // not count, and an empty pattern stays inside.
    struct Case {
        const char* text;
        bool outside;
    } cases[] = {
        {"*.*", false},
        {"Data\\*.dll", false},
        {"a..b.txt", false},
        {"..\\x.txt", true},
        {"Data\\..\\..\\x", true},
        {"Data/../x", true},
        {"\\Windows\\x", true},
        {"C:x.txt", true},
        {"D:\\x.txt", true},
        {"..", true},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ReachesOutside(c.text), c.outside) << c.text;
}

TEST(RemovalRules, LinesAreRefusedOutsideTheLogsFoldersAndInSharedOnes) {
    UninstallLogRecord log = LogWith({});
    RemovalFolders f = ResolveFolders(log, kSystem);
    // Lines under c, wildcards directly under w or t, and any line reaching outside are refused.
    // One named file under t, or a pattern in a subfolder under w, is joined to its folder.
    struct Case {
        LogFileLine line;
        bool refused;
        const char* search;
    } cases[] = {
        {{"*.*", 'a'}, false, "C:\\App\\*.*"},
        {{"Data\\*.dll", 'a'}, false, "C:\\App\\Data\\*.dll"},
        {{"..\\*.*", 'a'}, true, ""},
        {{"x.dll", 'c'}, true, ""},
        {{"*.*", 'w'}, true, ""},
        {{"*.dll", 't'}, true, ""},
        {{"Old.dll", 't'}, false, "C:\\windows\\system32\\Old.dll"},
        {{"Sub\\*.*", 'w'}, false, "C:\\windows\\Sub\\*.*"},
    };
    for (const Case& c : cases) {
        LineTarget t = TargetOfLine(c.line, f);
        EXPECT_EQ(!t.refusal.empty(), c.refused) << c.line.pattern.c_str() << "=~" << c.line.letter;
        if (!c.refused) EXPECT_EQ(t.searchPattern, c.search) << c.line.pattern.c_str();
    }

    UninstallLogRecord dotted = LogWith({});
    // A folder value that climbs back into the Windows folder with .. is refused just like that
    // folder.
    dotted.paths.a = "C:\\App\\..\\windows";
    EXPECT_FALSE(TargetOfLine({"*.*", 'a'}, ResolveFolders(dotted, kSystem)).refusal.empty());

    UninstallLogRecord rootLog = LogWith({});
    // With a root as the folder, *.* is refused but one named file is allowed, whether the root is
    // a drive root, a bare drive or a bare backslash.
    for (const char* root : {"C:\\", "C:", "\\"}) {
        rootLog.paths.a = root;
        RemovalFolders rf = ResolveFolders(rootLog, kSystem);
        EXPECT_FALSE(TargetOfLine({"*.*", 'a'}, rf).refusal.empty()) << root;
        EXPECT_TRUE(TargetOfLine({"readme.txt", 'a'}, rf).refusal.empty()) << root;
    }
}

TEST(RemovalRules, HelpCompanionsFollowTheirHelpFile) {
    // The .gid and .FTS lines share the folder and name of Help\Manual.Hlp, so they are its
    // companions. The help file itself is not one, and Other.gid has no help file of its name.
    UninstallLogRecord log = LogWith({{"Help\\Manual.Hlp", 'a'},
                                      {"Help\\Manual.gid", 'a'},
                                      {"Help\\Manual.FTS", 'a'},
                                      {"Other.gid", 'a'},
                                      {"App.uns", 'o'}});
    EXPECT_FALSE(IsHelpCompanion(log, 0));
    EXPECT_TRUE(IsHelpCompanion(log, 1));
    EXPECT_TRUE(IsHelpCompanion(log, 2));
    EXPECT_FALSE(IsHelpCompanion(log, 3));
}

TEST(RemovalRules, ChangedSinceInstallIsStrictlyLater) {
    // Only a strictly later value counts: a value one higher is changed, while an equal or earlier
    // one is not.
    EXPECT_TRUE(IsChangedSinceInstall(0x5A210001u, 0x5A210000u));
    EXPECT_FALSE(IsChangedSinceInstall(0x5A210000u, 0x5A210000u));
    EXPECT_FALSE(IsChangedSinceInstall(0x4A210000u, 0x5A210000u));
}

TEST(RemovalRules, ProgramStartedBeforeRemovalIsTheFirstLinesOneFile) {
    UninstallLogRecord log = LogWith({{"MyApp.exe", 'a'}, {"App.uns", 'o'}});
    RemovalFolders f = ResolveFolders(log, kSystem);
    EXPECT_EQ(ProgramToStartBeforeRemoval(log, f), "");
    // Nothing is started until the log asks for it. Then the program is the first line's file
    // joined to its folder, and a wildcard in that line gives nothing.
    log.launchBeforeRemoval = true;
    EXPECT_EQ(ProgramToStartBeforeRemoval(log, f), "C:\\App\\MyApp.exe");
    log.files[0].pattern = "*.exe";
    EXPECT_EQ(ProgramToStartBeforeRemoval(log, f), "");
}

TEST(RemovalRules, FoldersDeepestFirstEachOnce) {
    FolderList list;
    AddFolderLevels(list, "C:\\App", "Data\\Sub\\", true);
    AddFolderLevels(list, "C:\\App\\", "data\\", true);
    AddFolderLevels(list, "C:\\Start", "Group\\", false);
    SortDeepestFirst(list);
    ASSERT_EQ(list.count, 4);
    EXPECT_EQ(list.items[0], "C:\\App\\Data\\Sub\\");
    EXPECT_EQ(list.items[3], "C:\\App\\");
    for (int k = 0; k < list.count; ++k) EXPECT_NE(list.items[k], "C:\\Start\\") << k;
}

TEST(RemovalRules, EntryKeyNeverReachesAnotherKey) {
    UninstallLogRecord log = LogWith({});
    // The key is the uninstall key plus the log's name, or plus the value set in its place. A
    // value with .. gives an empty key.
    EXPECT_EQ(EntryKeyToRemove(log), "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\App");
    log.u = "Entry";
    EXPECT_EQ(EntryKeyToRemove(log), "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Entry");
    log.u = "..\\Run";
    EXPECT_EQ(EntryKeyToRemove(log), "");
}

TEST(UninstallArgumentsTest, ShapesOfTheCommandLine) {
    // Switches match in any case, /LOG= takes its value bare or quoted, and the other argument is
    // the target. The program's path alone leaves the target empty.
    struct Case {
        const char* line;
        bool silent;
        const char* target;
        const char* report;
    } cases[] = {
        {"\"C:\\W\\Vazararo.exe\" \"My App\"", false, "My App", ""},
        {"C:\\W\\Vazararo.exe", false, "", ""},
        {"Vazararo.exe /S \"My App\" /LOG=C:\\r.txt", true, "My App", "C:\\r.txt"},
        {"Vazararo.exe /s /log=\"C:\\a b.txt\" C:\\W\\App.uns", true, "C:\\W\\App.uns", "C:\\a b.txt"},
        // The installer's /D= is no switch here: it is read as the log's name.
        {"Vazararo.exe /D=C:\\W /S", true, "/D=C:\\W", ""},
    };
    for (const Case& c : cases) {
        UninstallArguments a = ParseUninstallArguments(c.line);
        EXPECT_EQ(a.silent, c.silent) << c.line;
        EXPECT_EQ(a.target, c.target) << c.line;
        EXPECT_EQ(a.reportFile, c.report) << c.line;
    }
    // A bare name is joined to the folder with .uns added. A full path is kept, and a name already
    // ending in .uns, in any case, is kept without the folder.
    EXPECT_EQ(LogPathFor("C:\\W", "My App"), "C:\\W\\My App.uns");
    EXPECT_EQ(LogPathFor("C:\\W\\", "D:\\Logs\\App.uns"), "D:\\Logs\\App.uns");
    EXPECT_EQ(LogPathFor("C:\\W", "App.UNS"), "App.UNS");
}

// The installed uninstaller hands its own command line to its copy and adds
// the link: the copy reads the arguments as the original read them, and the link.
TEST(UninstallArgumentsTest, TheCopyReadsTheOriginalsArgumentsAndTheLink) {
    const struct {
        const char* original;
        bool silent;
        const char* target;
        const char* report;
    } cases[] = {
        {"\"C:\\Program Files\\Common Files\\App\\Vazararo.exe\" \"My App\"", false, "My App", ""},
        {"C:\\W\\Vazararo.exe", false, "", ""},
        {"\"C:\\a b\\Vazararo.exe\" /S \"My App\" /LOG=\"C:\\r t.txt\"", true, "My App", "C:\\r t.txt"},
        {"Vazararo.exe  /s   C:\\W\\App.uns ", true, "C:\\W\\App.uns", ""},
    };
    const std::string original = "C:\\Program Files\\Common Files\\Gr\xC3\xBC\xC3\x9F, App\\Vazararo.exe";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.original);
        // The link is one quoted /_COPYOF= switch holding two numbers and the original's path. The
        // path runs to the end of the value, so its comma and non-ASCII bytes survive.
        std::string line = std::string(c.original) + " \"/_COPYOF=124,36," + original + "\"";
        UninstallArguments a = ParseUninstallArguments(line.c_str());
        EXPECT_EQ(a.silent, c.silent);
        EXPECT_EQ(a.target, c.target);
        EXPECT_EQ(a.reportFile, c.report);
        EXPECT_EQ(a.copyOf.original, original.c_str());
        // process and codePipe take the switch's two numbers, 124 and 36.
        EXPECT_EQ(a.copyOf.process, 124u);
        EXPECT_EQ(a.copyOf.codePipe, 36u);
    }
    EXPECT_EQ(ParseUninstallArguments("Vazararo.exe /S App").copyOf.original, "") << "no copy";
}

// Typed by hand or cut short, the switch makes no copy: the program then runs
// as itself, and the switch is no log's name either.
TEST(UninstallArgumentsTest, AnyOtherFormOfTheCopysSwitchIsNoCopy) {
    // An empty value, a path alone, a missing or empty field, zero, a sign or letter, a space, or
    // an eleven-digit number each leave copyOf empty. In each case the switch is dropped rather
    // than read as the target.
    for (const char* value : {"", "C:\\W\\Vazararo.exe", "1,2", "1,2,", ",2,C:\\V.exe", "1,,C:\\V.exe",
                              "0,2,C:\\V.exe", "x1,2,C:\\V.exe", "-1,2,C:\\V.exe", "1, 2,C:\\V.exe",
                              "99999999999,2,C:\\V.exe"}) {
        UninstallArguments a = ParseUninstallArguments((std::string("V.exe \"/_COPYOF=") + value + "\" App").c_str());
        EXPECT_EQ(a.copyOf.original, "") << value;
        EXPECT_EQ(a.target, "App") << value;
    }
}

TEST(RemovalRules, EverySpellingOfAPathComesToOne) {
    // Slashes become backslashes, trailing dots and spaces and . parts go, and .. is resolved
    // without climbing above the root. Repeated separators merge, device prefixes are removed, and
    // a trailing backslash is dropped except at a root. Case is kept. A bare drive, a
    // drive-relative or relative path, and a server without a share give an empty result.
    struct Case {
        const char* path;
        const char* canonical;  // "": not a full path
    } cases[] = {
        {"C:\\Windows", "C:\\Windows"},
        {"C:\\Windows\\", "C:\\Windows"},
        {"C:/windows", "C:\\windows"},
        {"C:\\windows.", "C:\\windows"},
        {"C:\\windows. . ", "C:\\windows"},
        {"\\\\?\\C:\\windows", "C:\\windows"},
        {"\\\\.\\C:\\windows", "C:\\windows"},
        {"\\\\?\\UNC\\server\\share\\App", "\\\\server\\share\\App"},
        {"C:\\windows\\.\\system32", "C:\\windows\\system32"},
        {"C:\\windows\\system32\\.\\", "C:\\windows\\system32"},
        {"C:\\App\\..\\windows", "C:\\windows"},
        {"C:\\..\\..\\windows", "C:\\windows"},
        {"C:\\\\windows\\\\\\system32", "C:\\windows\\system32"},
        {"C:\\.", "C:\\"},
        {"C:\\", "C:\\"},
        {"c:", ""},
        {"C:windows", ""},
        {"\\windows\\.", "\\windows"},
        {"\\", "\\"},
        {"windows\\system32", ""},
        {"\\\\server", ""},
        {"\\\\server\\share", "\\\\server\\share\\"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CanonicalPath(c.path), c.canonical) << c.path;
}

// kSystem plus Program Files, Common Files, and the startup, desktop and start menu folders, for
// tests that need more of the system's folders.
SystemFolders MachineFolders() {
    SystemFolders s = kSystem;
    s.programFiles = "C:\\Program Files";
    s.commonFiles = "C:\\Program Files\\Common Files";
    s.startup = "C:\\Start\\Programs\\StartUp";
    s.desktop = "C:\\Desktop";
    s.startMenu = "C:\\Start";
    return s;
}

TEST(RemovalRules, FoldersTheSystemKeepsAreKeptInAnySpelling) {
    RemovalFolders f = ResolveFolders(LogWith({}), MachineFolders());
    // Any drive or share root is kept, and so are the system folders in any case or spelling.
    // Vendor folders inside Program Files, the Windows folder or the start menu are not kept.
    struct Case {
        const char* folder;
        bool kept;
    } cases[] = {
        {"C:\\", true},
        {"C:\\.", true},
        {"D:\\", true},
        {"\\\\server\\share", true},
        {"C:\\WINDOWS", true},
        {"C:/windows/", true},
        {"\\\\?\\C:\\windows\\system32", true},
        {"C:\\windows\\system32.", true},
        {"C:\\Program Files", true},
        {"C:\\Program Files\\Common Files\\", true},
        {"C:\\Start\\Programs\\StartUp", true},
        {"C:\\Start\\Programs\\startup\\.", true},
        {"C:\\Start\\Programs", true},
        {"C:\\Start", true},
        {"C:\\Desktop", true},
        // Without a drive: on the drive the uninstaller runs from, whichever it is.
        {"\\WINDOWS", true},
        {"\\windows\\system32\\", true},
        {"\\Program Files", true},
        {"\\Vendor", false},
        {"C:\\Program Files\\Vendor", false},
        {"C:\\Start\\Programs\\My App", false},
        {"C:\\windows\\Vendor", false},
        {"C:\\App", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsKeptFolder(c.folder, f), c.kept) << c.folder;
}

TEST(RemovalRules, ALogsPatternIsRefusedInEverySpellingOfAFolderTheSystemKeeps) {
    // Each case reaches a kept folder through another spelling of the folder value or of the
    // line's pattern. With an empty w value the w letter gives C:\windows\, so .\*.txt lands in
    // that kept folder.
    struct Case {
        const char* a;
        const char* w;
        LogFileLine line;
    } cases[] = {
        {"C:\\.", "", {"*.*", 'a'}},
        {"C:\\App", "", {".\\*.txt", 'w'}},
        {"C:\\App", "", {"system32\\.\\*.txt", 'w'}},
        {"C:\\App", "C:/windows", {"*.txt", 'w'}},
        {"C:\\App", "C:\\windows.", {"*.txt", 'w'}},
        {"C:\\App", "\\\\?\\C:\\windows", {"*.txt", 'w'}},
        {"C:\\Program Files\\.", "", {"*.*", 'a'}},
        {"\\WINDOWS", "", {"*.*", 'a'}},
        {"\\Program Files\\", "", {"*.*", 'a'}},
    };
    for (const Case& c : cases) {
        UninstallLogRecord log = LogWith({});
        log.paths.a = c.a;
        log.paths.w = c.w;
        RemovalFolders f = ResolveFolders(log, MachineFolders());
        EXPECT_FALSE(TargetOfLine(c.line, f).refusal.empty()) << c.a << " " << c.w << " " << c.line.pattern.c_str();
    }
}

TEST(RemovalRules, ARecordsItemsStayInsideTheInstallationsFolders) {
    UninstallLogRecord log = LogWith({});
    log.paths.a = "C:\\Vendor\\Product\\Plugins";
    log.paths.o = "~c";
    RemovalFolders f = ResolveFolders(log, MachineFolders());
    // RecordItemRefusal returns an empty text on acceptance and puts the canonical full path in
    // full. A system32 file passes here, since the plan is where a log line is required, as the
    // plan test shows. Folders above the installation pass too, as C:\Vendor does, but a name that
    // only begins like one, as C:\Vendor\Prod, does not. Shortcuts must end in .lnk and lie in a
    // shortcut folder.
    struct Case {
        RecordKind kind;
        const char* path;
        const char* full;  // nullptr: refused
    } cases[] = {
        {RecordKind::File, "C:\\Vendor\\Product\\Plugins\\a.dll", "C:\\Vendor\\Product\\Plugins\\a.dll"},
        {RecordKind::File, "C:/Vendor/Product/Plugins/./a.dll", "C:\\Vendor\\Product\\Plugins\\a.dll"},
        {RecordKind::Backup, "C:\\Common\\App\\x_backup_0.ini", "C:\\Common\\App\\x_backup_0.ini"},
        {RecordKind::File, "C:\\windows\\system32\\x.dll", "C:\\windows\\system32\\x.dll"},
        {RecordKind::File, "C:\\Vendor\\Product\\Plugins\\..\\..\\Other\\x.dll", nullptr},
        // A sibling whose name begins with the folder's is another product's.
        {RecordKind::File, "C:\\Vendor\\Product\\Plugins2\\a.dll", nullptr},
        {RecordKind::Backup, "C:\\Vendor\\Product\\PluginsOld.ini", nullptr},
        // Only shortcuts (and the folders made for them) go from the shortcut folders.
        {RecordKind::File, "C:\\Desktop\\notes.txt", nullptr},
        {RecordKind::Backup, "C:\\Start\\Programs\\My App\\x_backup_0.ini", nullptr},
        {RecordKind::File, "C:\\Start\\readme.txt", nullptr},
        {RecordKind::File, "C:\\Start\\Programs\\StartUp\\App.exe", nullptr},
        {RecordKind::File, "C:\\Vendor\\Product\\Plugins", nullptr},
        {RecordKind::File, "C:\\autoexec.bat", nullptr},
        {RecordKind::File, "Plugins\\a.dll", nullptr},
        {RecordKind::File, "\\\\?\\D:\\a.dll", nullptr},
        {RecordKind::Folder, "C:\\Vendor", "C:\\Vendor"},
        {RecordKind::Folder, "C:\\Vendor\\Product\\Plugins\\Sub", "C:\\Vendor\\Product\\Plugins\\Sub"},
        {RecordKind::Folder, "C:\\Start\\Programs\\My App", "C:\\Start\\Programs\\My App"},
        {RecordKind::Folder, "C:\\Elsewhere", nullptr},
        {RecordKind::Folder, "C:\\Vendor\\Product\\Plugins2", nullptr},
        {RecordKind::Folder, "C:\\Vendor\\Prod", nullptr},
        {RecordKind::Shortcut, "C:\\Start\\Programs\\My App\\App.lnk", "C:\\Start\\Programs\\My App\\App.lnk"},
        {RecordKind::Shortcut, "C:\\Desktop\\App.lnk", "C:\\Desktop\\App.lnk"},
        {RecordKind::Shortcut, "C:\\Desktop\\App.exe", nullptr},
        {RecordKind::Shortcut, "C:\\Vendor\\Product\\Plugins\\App.lnk", nullptr},
        {RecordKind::Entry, "My App", "My App"},
        {RecordKind::Entry, "..\\Run", nullptr},
    };
    for (const Case& c : cases) {
        RecordItem item;
        item.kind = c.kind;
        item.path = c.path;
        Text full;
        Text refusal = RecordItemRefusal(item, f, &full);
        EXPECT_EQ(refusal.empty(), c.full != nullptr) << c.path << ": " << refusal.c_str();
        if (c.full) EXPECT_EQ(full, c.full) << c.path;
    }
}

// A [Files] line may write wherever its letter points ("X.vst3=~k\VST3"): what
// the record names below such a letter's folder is the installation's, under
// the same guards as the rest.
TEST(RemovalRules, ARecordsFilesBelowTheLettersOfTheLogsLinesAreTheInstallations) {
    // With these k and v lines, C:\Program Files\Common Files\VST3\Reverb.vst3 and C:\Program
    // Files\Vst\Reverb.dll both pass.
    UninstallLogRecord log = LogWith({{"Reverb.vst3", 'k'}, {"Reverb.dll", 'v'}, {"Name", 'n'}, {"Notes.txt", 'e'}});
    log.paths.o = "~c";
    RemovalFolders f = ResolveFolders(log, MachineFolders(),
                                      RegisteredFolders{"C:\\Program Files\\Base", "C:\\Program Files\\Vst",
                                                        "C:\\Program Files\\Common Files\\Base",
                                                        "C:\\Program Files\\Common Files"});
    // The Common Files folder itself, a file that no line's letter reaches, a climb out with ..,
    // and the same path on drive D are all refused.
    struct Case {
        RecordKind kind;
        const char* path;
        bool accepted;
    } cases[] = {
        {RecordKind::File, "C:\\Program Files\\Common Files\\VST3\\Reverb.vst3", true},
        {RecordKind::Folder, "C:\\Program Files\\Common Files\\VST3", true},
        {RecordKind::File, "C:\\Program Files\\Vst\\Reverb.dll", true},
        // The letters' folders themselves, and what no line's letter reaches, stay.
        {RecordKind::File, "C:\\Program Files\\Common Files", false},
        {RecordKind::File, "C:\\Program Files\\Other\\x.dll", false},
        {RecordKind::File, "C:\\Program Files\\Common Files\\VST3\\..\\..\\..\\x.dll", false},
        {RecordKind::File, "D:\\Program Files\\Common Files\\VST3\\Reverb.vst3", false},
    };
    for (const Case& c : cases) {
        RecordItem item;
        item.kind = c.kind;
        item.path = c.path;
        Text full;
        Text refusal = RecordItemRefusal(item, f, &full);
        EXPECT_EQ(refusal.empty(), c.accepted) << c.path << ": " << refusal.c_str();
    }
    // Without such a line the same file is outside the installation's folders, as before.
    RemovalFolders plain = ResolveFolders(LogWith({{"Reverb.dll", 'a'}}), MachineFolders(),
                                          RegisteredFolders{"", "", "", "C:\\Program Files\\Common Files"});
    RecordItem item;
    item.path = "C:\\Program Files\\Common Files\\VST3\\Reverb.vst3";
    Text full;
    // The refusal reason is the same text the plan shows for a refused item.
    EXPECT_EQ(RecordItemRefusal(item, plain, &full), "outside the installation's folders");
}

}  // namespace
