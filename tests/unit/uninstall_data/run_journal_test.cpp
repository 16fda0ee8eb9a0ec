/*
 * Tests the run journal: the text form of its lines, the parser's refusal of anything a run would
 * not write, the proof that vouches for a prefix of the journal's bytes, the kept-name and
 * identity-mark helpers, and the choices PlanRollback makes. Line builds a JournalLine and gives
 * each Aside line the mark kIdentity, without which the parser refuses it. Steps runs PlanRollback
 * over a Disk through two callbacks: ExistsOnDisk answers from a set of names, and Take appends
 * each action. The collected plan is then rendered as one "; "-separated string, so whole plans
 * are compared at once.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "state/ids_and_texts.h"
#include "support/name_case.h"
#include "uninstall_data/run_journal.h"

namespace {

// This is an entry directly under the uninstall list. The parser refuses keys outside that list,
// keys below an entry, and the list prefix itself.
const std::string kKey = std::string(kUninstallKeyPrefix) + "My App";

// Twenty-four hex digits, the same text FileIdentityMark gives for 0xc0ffee and 0xa72a61: eight
// digits for the first number and sixteen for the second.
const char kIdentity[] = "00c0ffee0000000000a72a61";

// The other and number fields keep their defaults except on the String, Aside and Dword lines,
// which set them.
JournalLine Line(JournalKind kind, const char* path, const char* other = "", uint32_t number = 0) {
    JournalLine line;
    line.kind = kind;
    line.path = path;
    line.other = other;
    line.number = number;
    // The mark goes on Aside lines only, where the parser requires one of the right length in hex.
    if (kind == JournalKind::Aside) line.mark = kIdentity;
    return line;
}

TEST(RunJournal, WrittenLinesReadBackLineForLine) {
    const JournalLine lines[] = {
        Line(JournalKind::Folder, "C:\\Program Files\\Vendor"),
        Line(JournalKind::New, "C:\\Program Files\\Vendor\\App.exe"),
        Line(JournalKind::Aside, "C:\\Program Files\\Vendor\\Old.dll", "C:\\Program Files\\Vendor\\~rb00ff-3.tmp"),
        Line(JournalKind::Key, kKey.c_str()),
        Line(JournalKind::Entry, kKey.c_str()),
        Line(JournalKind::Value, "DisplayVersion"),
        // Any bytes a value held, the line's own breaks and separators included.
        Line(JournalKind::String, "DisplayName", "My App|2\r\n\x01 \xc3\xa9"),
        Line(JournalKind::Dword, "NoModify", "", 4294967295u),
        Line(JournalKind::Done, ""),
    };
    // The header comes first, then each line's text in order, as a run appends them.
    Text text = JournalHeaderText();
    for (const JournalLine& line : lines) text += JournalLineText(line);
    RunJournal back;
    Text why;
    ASSERT_TRUE(ParseRunJournal(text.view(), back, &why)) << why.c_str();
    // One parsed line for each written line, with none merged and none dropped.
    ASSERT_EQ(back.lines.size(), sizeof lines / sizeof lines[0]);
    for (size_t k = 0; k < back.lines.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(back.lines[k].kind, lines[k].kind);
        EXPECT_EQ(back.lines[k].path, lines[k].path);
        EXPECT_EQ(back.lines[k].other, lines[k].other);
        EXPECT_EQ(back.lines[k].number, lines[k].number);
        EXPECT_EQ(back.lines[k].mark, lines[k].mark);
    }
    // An aside line writes the kept name, then the target, then the mark, separated by bars. The
    // kept name comes from the line's other field and the target from its path.
    EXPECT_NE(text.view().find("|C:\\Program Files\\Vendor\\Old.dll|00c0ffee0000000000a72a61\r\n"),
              std::string_view::npos);
    // A Done line with an empty path is just the word and the line break.
    EXPECT_EQ(text.view().substr(text.size() - 6), "done\r\n");
}

// The journal is read by an elevated program from a folder a user may write:
// whatever no run writes is refused whole, even behind a valid proof.
TEST(RunJournal, RefusesWhatNoRunWrites) {
    // The key line comes before the value lines in the cases that need one.
    const std::string key = "key " + kKey + "\r\n", mark = kIdentity;
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"another header", "RunJournal 2\r\n"},
        {"cut short", "RunJournal 1\r\nnew C:\\App\\a.exe"},
        {"bare line feed", "RunJournal 1\nnew C:\\App\\a.exe\r\n"},
        {"unknown word", "RunJournal 1\r\ndelete C:\\App\\a.exe\r\n"},
        {"relative path", "RunJournal 1\r\nnew App\\a.exe\r\n"},
        {"climbing piece", "RunJournal 1\r\nnew C:\\App\\..\\Windows\\a.dll\r\n"},
        {"empty piece", "RunJournal 1\r\nfolder C:\\App\\\\x\r\n"},
        {"drive root", "RunJournal 1\r\nfolder C:\\\r\n"},
        {"kept name in another folder", "RunJournal 1\r\naside C:\\Temp\\~rb1-0.tmp|C:\\App\\a.dll|" + mark + "\r\n"},
        {"kept name is the target", "RunJournal 1\r\naside C:\\App\\a.dll|C:\\App\\A.DLL|" + mark + "\r\n"},
        {"aside without a bar", "RunJournal 1\r\naside C:\\App\\a.dll\r\n"},
        // What proves the kept file for the run's own: its identity or its digest, nothing else.
        {"aside without its mark", "RunJournal 1\r\naside C:\\App\\~rb1.tmp|C:\\App\\a.dll\r\n"},
        {"aside with an empty mark", "RunJournal 1\r\naside C:\\App\\~rb1.tmp|C:\\App\\a.dll|\r\n"},
        {"mark of another length", "RunJournal 1\r\naside C:\\App\\~rb1.tmp|C:\\App\\a.dll|" + mark + "00\r\n"},
        {"mark not hex", "RunJournal 1\r\naside C:\\App\\~rb1.tmp|C:\\App\\a.dll|" + std::string(24, 'g') + "\r\n"},
        {"three bars", "RunJournal 1\r\naside C:\\App\\~rb1.tmp|C:\\App\\a.dll|x|" + mark + "\r\n"},
        {"done with a field", "RunJournal 1\r\ndone now\r\n"},
        {"a line after done", "RunJournal 1\r\ndone\r\nnew C:\\App\\a.exe\r\n"},
        {"key outside the list", "RunJournal 1\r\nkey SOFTWARE\\Classes\\exefile\r\n"},
        {"key below an entry", "RunJournal 1\r\nkey " + kKey + "\\sub\r\n"},
        // Rolled back, it would delete every program's entry.
        {"key of the uninstall list itself", "RunJournal 1\r\nkey " + std::string(kUninstallKeyPrefix) + "\r\n"},
        {"entry of the uninstall list itself", "RunJournal 1\r\nentry " + std::string(kUninstallKeyPrefix) + "\r\n"},
        {"value before its key", "RunJournal 1\r\nvalue DisplayName\r\n" + key},
        {"odd hex", "RunJournal 1\r\n" + key + "string DisplayName 4d7\r\n"},
        {"upper-case hex", "RunJournal 1\r\n" + key + "string DisplayName 4D\r\n"},
        {"dword too large", "RunJournal 1\r\n" + key + "dword NoModify 4294967296\r\n"},
        // 2^64 + 1: twenty digits that would wrap round to 1.
        {"dword of twenty digits", "RunJournal 1\r\n" + key + "dword NoModify 18446744073709551617\r\n"},
        {"control character", "RunJournal 1\r\nnew C:\\App\\a\tb\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunJournal journal;
        // A stale line is put in first, so the test shows that a refused parse empties the journal
        // rather than leaving old or partial lines.
        journal.lines.push_back(Line(JournalKind::New, "C:\\stale"));
        Text why;
        EXPECT_FALSE(ParseRunJournal(c.text, journal, &why));
        EXPECT_TRUE(journal.lines.empty());
        EXPECT_FALSE(why.empty());
    }
}

// An upgrade's journal names the entry it changes and then the values as they
// were: the values need no "key" line of their own.
TEST(RunJournal, AnUpgradesValuesFollowTheirEntry) {
    // String values are carried as lower-case hex pairs: "4d79" reads back as "My". An entry line
    // opens values without a key line.
    const std::string text = "RunJournal 1\r\nentry " + kKey + "\r\nvalue DisplayVersion\r\nstring DisplayName 4d79\r\n"
                             "dword NoModify 4294967295\r\n";
    RunJournal journal;
    Text why;
    ASSERT_TRUE(ParseRunJournal(text, journal, &why)) << why.c_str();
    // Four lines come back: the entry, the value, the string and the dword.
    ASSERT_EQ(journal.lines.size(), 4u);
    EXPECT_EQ(journal.lines[2].other, "My");
    EXPECT_EQ(journal.lines[3].number, 4294967295u);
}

TEST(RunJournal, ProofVouchesForItsPrefixOnly) {
    std::string bytes = "RunJournal 1\r\nnew C:\\App\\a.exe\r\n";
    // The first 14 bytes are exactly the header "RunJournal 1\r\n", so the proof covers the header
    // and not the new line after it.
    std::string proven = bytes.substr(0, 14);
    Text proof = JournalProofText(proven);
    size_t length = 0;
    // A batch written after the last proof is not acted on.
    ASSERT_TRUE(ProvenJournalLength(proof.view(), bytes, &length));
    // The reported length is the proven prefix, not the file size.
    EXPECT_EQ(length, 14u);
    const struct {
        const char* name;
        std::string proof, bytes;
    } refused[] = {
        {"other bytes", proof.c_str(), "RunJournal 2\r\nnew C:\\App\\a.exe\r\n"},
        {"longer than the file", proof.c_str(), "RunJournal"},
        {"no length", std::string(proof.view().substr(3)), bytes},
        {"length not a number", "1x " + std::string(proof.view().substr(3)), bytes},
        {"no proof", "", bytes},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ProvenJournalLength(c.proof, c.bytes, &length));
    }
}

// A kept name carries nothing but the random bytes drawn for it.
TEST(RunJournal, KeptNamesStayInTheTargetsFolder) {
    const uint8_t random[8] = {0x0f, 0x3a, 0x9c, 0x1e, 0x77, 0xd2, 0xb4, 0x60};
    // The eight random bytes become sixteen lower-case hex digits between "~rb" and ".tmp", in the
    // target's own folder.
    EXPECT_EQ(AsideName("C:\\App\\Sub\\x.dll", random), "C:\\App\\Sub\\~rb0f3a9c1e77d2b460.tmp");
    EXPECT_EQ(FileIdentityMark(0xc0ffee, 0xa72a61), "00c0ffee0000000000a72a61");
    // All bits set gives 8 + 16 = 24 'f' digits, so neither number is cut short.
    EXPECT_EQ(FileIdentityMark(0xffffffffu, ~0ull), std::string(24, 'f'));
}

// names are the paths that exist on the simulated disk; plan collects PlanRollback's actions in
// the order they arrive.
struct Disk {
    std::set<std::string> names;
    std::vector<RollbackAction> plan;
};
// Existence is looked up by exact string, so a path differing only in case counts as absent.
bool ExistsOnDisk(const Text& path, void* context) { return static_cast<Disk*>(context)->names.count(path.c_str()) > 0; }
void Take(const RollbackAction& action, void* context) { static_cast<Disk*>(context)->plan.push_back(action); }

std::string Steps(const RunJournal& journal, Disk& disk) {
    PlanRollback(journal, ExistsOnDisk, Take, &disk);
    std::string out;
    for (const RollbackAction& a : disk.plan) {
        switch (a.step) {
        case RollbackStep::DeleteKey: out += "delete key " + std::string(a.path.c_str()); break;
        case RollbackStep::DeleteValue: out += "delete value " + std::string(a.path.c_str()); break;
        case RollbackStep::SetString: out += "set " + std::string(a.path.c_str()) + "=" + a.other.c_str(); break;
        case RollbackStep::SetDword: out += "set " + std::string(a.path.c_str()) + "=" + std::to_string(a.number); break;
        case RollbackStep::DeleteFile: out += "delete " + std::string(a.path.c_str()); break;
        case RollbackStep::MoveBack: out += "move " + std::string(a.other.c_str()) + " over " + a.path.c_str(); break;
        case RollbackStep::RemoveFolder: out += "rmdir " + std::string(a.path.c_str()); break;
        case RollbackStep::DeleteKept: out += "delete kept " + std::string(a.path.c_str()); break;
        }
        // The key is shown only when it is set and differs from kKey, which marks values planned
        // under some other entry.
        if (!a.key.empty() && a.key != kKey.c_str()) out += " in another key";
        out += "; ";
    }
    return out;
}

// The decisions on one journal of an upgrade, against the disk as a run cut
// short at each point leaves it: what exists decides, so that the plan undoes
// what was done and touches nothing that was not.
TEST(RunJournal, RollbackUndoesWhatWasDoneAndNothingElse) {
    RunJournal journal;
    journal.lines = {
        Line(JournalKind::Folder, "C:\\App\\New"),
        Line(JournalKind::New, "C:\\App\\New\\a.exe"),
        Line(JournalKind::Aside, "C:\\App\\b.dll", "C:\\App\\~rb1-1.tmp"),
        Line(JournalKind::Entry, kKey.c_str()),
        Line(JournalKind::Value, "DisplayVersion"),
        Line(JournalKind::String, "DisplayName", "My App"),
        Line(JournalKind::Dword, "NoModify", "", 1),
    };
    const struct {
        const char* name;
        std::set<std::string> disk;
        const char* files;  // the plan after its registry steps
    } cases[] = {
        {"nothing done yet", {"C:\\App\\b.dll"}, ""},
        {"folder made", {"C:\\App\\New", "C:\\App\\b.dll"}, "rmdir C:\\App\\New; "},
        {"new file written",
         {"C:\\App\\New", "C:\\App\\New\\a.exe", "C:\\App\\b.dll"},
         "delete C:\\App\\New\\a.exe; rmdir C:\\App\\New; "},
        {"old file kept aside, new not yet written",
         {"C:\\App\\New", "C:\\App\\New\\a.exe", "C:\\App\\~rb1-1.tmp"},
         "delete C:\\App\\New\\a.exe; move C:\\App\\~rb1-1.tmp over C:\\App\\b.dll; rmdir C:\\App\\New; "},
        {"everything done",
         {"C:\\App\\New", "C:\\App\\New\\a.exe", "C:\\App\\~rb1-1.tmp", "C:\\App\\b.dll"},
         "delete C:\\App\\New\\a.exe; move C:\\App\\~rb1-1.tmp over C:\\App\\b.dll; rmdir C:\\App\\New; "},
    };
    // The registry steps are the same in every case and come before all file steps. The entry
    // existed, so the new DisplayVersion is deleted, and the two values are set back to the old
    // contents the journal carries.
    const std::string registry = "delete value DisplayVersion; set DisplayName=My App; set NoModify=1; ";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Disk disk{c.disk, {}};
        // File steps follow what exists. A new file is deleted only if present, and a kept file is
        // moved over its target only if the kept file is there. The made folder is removed last.
        EXPECT_EQ(Steps(journal, disk), registry + c.files);
    }
}

TEST(RunJournal, AKeyTheRunMadeGoesWithItsValues) {
    RunJournal journal;
    journal.lines = {
        Line(JournalKind::Key, kKey.c_str()),
        Line(JournalKind::Value, "DisplayName"),
        Line(JournalKind::Entry, (std::string(kUninstallKeyPrefix) + "Other").c_str()),
        Line(JournalKind::Value, "DisplayName"),
    };
    Disk disk;
    // The key the run made is deleted whole, so its DisplayName needs no step of its own. The
    // value under the other, older entry is still deleted.
    EXPECT_EQ(Steps(journal, disk),
              "delete key " + kKey + "; delete value DisplayName in another key; ");
}

// A proven "done" ends the run in one step: whatever a power cut left of its
// finish, the plan only deletes the kept files still there; nothing is put
// back, the registry included.
TEST(RunJournal, AFinishedRunOnlyLosesItsKeptFiles) {
    RunJournal journal;
    journal.lines = {
        Line(JournalKind::Folder, "C:\\App\\New"),
        Line(JournalKind::New, "C:\\App\\New\\a.exe"),
        Line(JournalKind::Aside, "C:\\App\\b.dll", "C:\\App\\~rb1.tmp"),
        Line(JournalKind::Aside, "C:\\App\\c.dll", "C:\\App\\~rb2.tmp"),
        Line(JournalKind::Entry, kKey.c_str()),
        Line(JournalKind::Value, "DisplayVersion"),
        Line(JournalKind::Done, ""),
    };
    const struct {
        const char* name;
        std::set<std::string> disk;
        const char* plan;
    } cases[] = {
        {"cut before the first deletion",
         {"C:\\App\\New", "C:\\App\\New\\a.exe", "C:\\App\\b.dll", "C:\\App\\~rb1.tmp", "C:\\App\\~rb2.tmp"},
         "delete kept C:\\App\\~rb1.tmp; delete kept C:\\App\\~rb2.tmp; "},
        {"cut after the first", {"C:\\App\\b.dll", "C:\\App\\~rb2.tmp"}, "delete kept C:\\App\\~rb2.tmp; "},
        {"cut after the last", {"C:\\App\\b.dll"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Disk disk{c.disk, {}};
        // Only kept files still present are deleted; the new folder, the new file and the registry
        // are left as the run finished them.
        EXPECT_EQ(Steps(journal, disk), c.plan);
    }
}

// Folders come out deepest first and after the files in them.
TEST(RunJournal, NestedFoldersGoAfterTheirFilesDeepestFirst) {
    RunJournal journal;
    journal.lines = {
        Line(JournalKind::Folder, "C:\\A"),
        Line(JournalKind::Folder, "C:\\A\\B"),
        Line(JournalKind::New, "C:\\A\\B\\x"),
        Line(JournalKind::New, "C:\\A\\y"),
    };
    Disk disk{{"C:\\A", "C:\\A\\B", "C:\\A\\B\\x", "C:\\A\\y"}, {}};
    // Files are deleted in the reverse of their journal order, y before B\x. Folders follow,
    // deepest first.
    EXPECT_EQ(Steps(journal, disk),
              "delete C:\\A\\y; delete C:\\A\\B\\x; rmdir C:\\A\\B; rmdir C:\\A; ");
}

}  // namespace
