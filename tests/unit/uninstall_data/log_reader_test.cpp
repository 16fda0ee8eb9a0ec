/*
 * Tests the uninstall log parser on text made by the installer's own writer, on one-change
 * variants of a minimal log, and on tables filled to their fixed limits and one line past them.
 * Parse puts a string in a MemorySource, starts a LineReader over it with ReadFromMemory and hands
 * the reader to ParseUninstallLog, so every case but the last reads from memory. The last case
 * calls ReadUninstallLog on a path that does not exist. When a log is Damaged, the optional why
 * text gets the reason, and the tests require that reason to be non-empty.
 */
#include "uninstall_data/log_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/install/table_entries.h"
#include "uninstall_data/log_writer.h"

namespace {

// The source and reader are locals, so the parse runs entirely inside this call; text only has to
// stay alive until it returns. A null why means the caller wants the status alone.
LogStatus Parse(const std::string& text, UninstallLogRecord& log, Text* why = nullptr) {
    MemorySource source{text.data(), text.size(), 0};
    LineReader reader;
    StartLineReader(reader, ReadFromMemory, &source);
    return ParseUninstallLog(reader, log, why);
}

// The installer's own writer makes the fixture, so reader and writer agree.
TEST(UninstallLog, ReadsEverythingTheInstallerWrites) {
    // The 'o' entry does not come back from the parse. Instead the writer adds its own line for
    // the log, named from "My App" with ".uns" and carrying letter o. The ".hlp" entry comes back
    // with ".gid" and ".FTS" companions after it.
    FileEntry files[] = {File("App", ".exe", 'a'), File("Help\\Manual", ".hlp", 'a'), File("*", ".bak", 'e'),
                         File("Vazararo", ".exe", 'o'), File("Drv", ".sys", 't')};
    // The icon with the empty name is not read back. The '!' in front of "Uninstall" comes back as
    // marked rather than as part of the name.
    GroupIconEntry icons[] = {Icon(' ', "Read Me"), Icon('!', "Uninstall"), Icon(' ', "")};
    UninstallLogFacts facts;
    facts.n = "My App";
    facts.b = "MyApp";
    facts.u = "MyEntry";
    facts.paths = PathLogValuesRecord{"C:\\App", "My App", "~c", "", "~a\\Win"};
    facts.files = files;
    facts.fileCount = 5;
    facts.icons = icons;
    facts.iconCount = 3;
    facts.groupSection = true;
    // Boxes 0 and 3 come back as the special lines 's' and 'r'. The 'r' line carries the first
    // group icon's name, "Read Me".
    facts.specialIcons[0] = facts.specialIcons[3] = true;
    facts.launchBeforeRemoval = true;
    facts.extraValue = "C:\\App\\extra.ini";

    UninstallLogRecord log;
    Text text = UninstallLogText(facts);
    ASSERT_EQ(Parse(std::string(text.view()), log), LogStatus::Ok);
    EXPECT_EQ(log.n, "My App");
    EXPECT_EQ(log.b, "MyApp");
    EXPECT_EQ(log.u, "MyEntry");
    EXPECT_EQ(log.paths.a, "C:\\App");
    EXPECT_EQ(log.paths.i, "My App");
    EXPECT_EQ(log.paths.o, "~c");
    EXPECT_EQ(log.paths.t, "");
    EXPECT_EQ(log.paths.w, "~a\\Win");
    const char* expected[][2] = {
        {"App.exe", "a"}, {"Help\\Manual.hlp", "a"}, {"Help\\Manual.gid", "a"}, {"Help\\Manual.FTS", "a"},
        {"*.bak", "e"},   {"Drv.sys", "t"},          {"My App.uns", "o"}};
    // Worked count: five entries, minus the 'o' one, plus two help companions, plus the log's own
    // line, gives 5 - 1 + 2 + 1 = 7.
    ASSERT_EQ(log.fileCount, 7);
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(log.files[k].pattern, expected[k][0]) << k;
        EXPECT_EQ(log.files[k].letter, expected[k][1][0]) << k;
    }
    EXPECT_TRUE(log.groupSection);
    ASSERT_EQ(log.iconCount, 2);
    EXPECT_EQ(log.icons[0].name, "Read Me");
    EXPECT_FALSE(log.icons[0].marked);
    EXPECT_EQ(log.icons[1].name, "Uninstall");
    EXPECT_TRUE(log.icons[1].marked);
    ASSERT_EQ(log.specialCount, 2);
    EXPECT_EQ(log.specials[0].letter, 's');
    EXPECT_EQ(log.specials[1].letter, 'r');
    EXPECT_EQ(log.specials[1].name, "Read Me");
    EXPECT_TRUE(log.launchBeforeRemoval);
    EXPECT_EQ(log.extraValue, "C:\\App\\extra.ini");
}

// No files and no icons are given, so the one file line read back is the writer's line for the log
// itself. No [DelGroupIcons] section is written.
TEST(UninstallLog, SmallestLogHasNoGroupSection) {
    UninstallLogFacts facts;
    facts.n = "App";
    facts.paths.a = "C:\\App";
    facts.paths.o = "~w";
    UninstallLogRecord log;
    ASSERT_EQ(Parse(std::string(UninstallLogText(facts).view()), log), LogStatus::Ok);
    EXPECT_FALSE(log.groupSection);
    EXPECT_EQ(log.fileCount, 1);
    EXPECT_EQ(log.specialCount, 0);
    EXPECT_FALSE(log.launchBeforeRemoval);
}

TEST(UninstallLog, AnythingElseIsDamagedWithAReason) {
    // This is the writer's minimal log byte for byte. Because it parses Ok, each case below
    // differs from an accepted log by exactly one change, and the same record is reused across
    // them.
    const std::string good =
        "[DelApp]\r\n~n=App\r\n\r\n[DelPaths]\r\n~a=C:\\App\r\n~i=\r\n~o=~w\r\n~t=\r\n~w=\r\n\r\n"
        "[DelFiles]\r\n*.*=~a\r\nApp.uns=~o\r\n\r\n[DelSpecialIcons]\r\n\r\n[DelOptions]\r\n";
    UninstallLogRecord log;
    ASSERT_EQ(Parse(good, log), LogStatus::Ok);
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"a setup script", "[AppName]\r\n~n=App\r\n"},
        {"line feeds only", "[DelApp]\n~n=App\n"},
        {"cut short", good.substr(0, good.find("[DelSpecialIcons]"))},
        {"no application name", "[DelApp]\r\n~n=\r\n" + good.substr(good.find("\r\n\r\n[DelPaths]"))},
        {"a folder missing",
         [&] {
             std::string s = good;
             // Five characters is exactly "~t=\r\n", so only the ~t line of [DelPaths] disappears.
             s.erase(s.find("~t=\r\n"), 5);
             return s;
         }()},
        {"sections swapped",
         [&] {
             std::string s = good;
             // Seventeen is the length of "[DelSpecialIcons]", so [DelOptions] now appears twice
             // and the special section is gone.
             s.replace(s.find("[DelSpecialIcons]"), 17, "[DelOptions]");
             return s;
         }()},
        {"no line for the log itself",
         [&] {
             std::string s = good;
             // Twelve is the length of "App.uns=~o\r\n": the file table loses its last line, the
             // one for the log itself.
             s.erase(s.find("App.uns=~o\r\n"), 12);
             return s;
         }()},
        {"a line without '='",
         [&] {
             std::string s = good;
             // The junk line is inserted as the first line of [DelFiles].
             s.insert(s.find("*.*=~a"), "junk\r\n");
             return s;
         }()},
        {"a file line without a letter",
         [&] {
             std::string s = good;
             // The value is a plain path rather than "~" followed by a letter.
             s.insert(s.find("*.*=~a"), "x.txt=C:\\\r\n");
             return s;
         }()},
        {"an unknown section", good + "[Other]\r\n"},
        {"a key longer than its letter",
         [&] {
             std::string s = good;
             // Only the three characters "~n=" are replaced, so the value "App" stays and just the
             // key grows.
             s.replace(s.find("~n="), 3, "~name=");
             return s;
         }()},
    };
    // Every variant must be refused as Damaged and must say why.
    for (const Case& c : cases) {
        Text why;
        EXPECT_EQ(Parse(c.text, log, &why), LogStatus::Damaged) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
}

// A log with the given number of lines in each table; the last file line is the log itself.
std::string LogWithTables(int fileLines, int groupIcons, int specialIcons) {
    // No blank lines separate the sections here, unlike the writer's output, yet the full cases
    // must parse Ok. The loop starts at 1 because the closing App.uns line counts as one of the
    // fileLines.
    std::string s = "[DelApp]\r\n~n=App\r\n[DelPaths]\r\n~a=C:\\App\r\n~i=App\r\n~o=~w\r\n~t=\r\n~w=\r\n[DelFiles]\r\n";
    for (int k = 1; k < fileLines; ++k) s += "f" + std::to_string(k) + ".txt=~a\r\n";
    s += "App.uns=~o\r\n[DelGroupIcons]\r\n";
    for (int k = 0; k < groupIcons; ++k) s += "Icon " + std::to_string(k) + "=~i\r\n";
    s += "[DelSpecialIcons]\r\n";
    // Every special line uses ~d, so the limit is tested on the line count, not on distinct
    // letters.
    for (int k = 0; k < specialIcons; ++k) s += "~d=Icon " + std::to_string(k) + "\r\n";
    return s + "[DelOptions]\r\n";
}

// The record's tables are fixed arrays: a line past one must make the log
// Damaged, never be written past its end.
TEST(UninstallLog, EachTableHoldsItsLimitAndOneLineMoreIsDamaged) {
    // The special icon table holds four lines, written as a literal below; the other two limits
    // come from named constants.
    struct Tables {
        int files, icons, specials;
    };
    struct Case {
        const char* table;
        Tables full, over;
    } cases[] = {
        {"file lines", {kLogFileSlots, 0, 0}, {kLogFileSlots + 1, 0, 0}},
        {"group icons", {1, kTableSlots, 0}, {1, kTableSlots + 1, 0}},
        {"special icons", {1, 0, 4}, {1, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        UninstallLogRecord log;
        Text why;
        // On failure the reason is printed, so a limit that is too small shows why.
        ASSERT_EQ(Parse(LogWithTables(c.full.files, c.full.icons, c.full.specials), log, &why), LogStatus::Ok)
            << why.c_str();
        EXPECT_EQ(log.fileCount, c.full.files);
        EXPECT_EQ(log.iconCount, c.full.icons);
        EXPECT_EQ(log.specialCount, c.full.specials);
        Text over;
        // The over-limit parse reuses the record just filled by the full parse.
        EXPECT_EQ(Parse(LogWithTables(c.over.files, c.over.icons, c.over.specials), log, &over), LogStatus::Damaged);
        EXPECT_FALSE(over.empty());
    }
}

TEST(UninstallLog, MissingFileIsMissing) {
    UninstallLogRecord log;
    // A file that cannot be found gives Missing rather than Damaged, and a null why is accepted.
    EXPECT_EQ(ReadUninstallLog("no-such-folder\\App.uns", log, nullptr), LogStatus::Missing);
}

}  // namespace
