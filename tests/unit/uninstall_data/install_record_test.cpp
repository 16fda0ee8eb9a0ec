/*
 * Checks the install record's text form. InstallRecordText writes a version line, a mode line when
 * a mode is set, and one CRLF-ended line per item, and ParseInstallRecord must read back the same
 * items or refuse the whole text with a reason. MergeInstallRecords joins a newer run's record
 * with an older one in place. Lines flattens a record into kind, size, time and path per item, so
 * two records compare as one string. A first-version text is read with its times marked local and
 * is written again as the second version.
 */
#include <gtest/gtest.h>

#include <string>

#include "uninstall_data/install_record.h"

namespace {

// 2024-05-01 12:30:04
constexpr uint32_t kMay = (44u << 25) | (5u << 21) | (1u << 16) | (12u << 11) | (30u << 5) | 2u;

std::string Lines(const InstallRecord& r) {
    std::string out;
    // The kind prints as the character its value holds, the same letters the merge test expects
    // ('f', 'd', 'e').
    for (int32_t k = 0; k < static_cast<int32_t>(r.items.size()); ++k)
        out += std::string(1, static_cast<char>(r.items[k].kind)) + " " + std::to_string(r.items[k].size) + " " +
               std::to_string(r.items[k].time) + " " + r.items[k].path.c_str() + "\n";
    return out;
}

TEST(InstallRecord, WrittenTextReadsBackItemForItem) {
    InstallRecord r;
    AddRecordItem(r, RecordKind::Entry, "My App");
    AddRecordItem(r, RecordKind::Folder, "C:\\Program Files\\Vendor");
    AddRecordItem(r, RecordKind::File, "C:\\Program Files\\Vendor\\App.exe", 1234, kMay);
    AddRecordItem(r, RecordKind::Backup, "C:\\Program Files\\Vendor\\Settings_backup_0.ini", 0, 0);
    AddRecordItem(r, RecordKind::Shortcut, "C:\\Menu\\Programs\\Vendor\\My App.lnk");
    Text text = InstallRecordText(r);
    // A time of zero is written field by field as "1980-00-00 00:00:00", a date with no month or
    // day, and is not refused.
    EXPECT_EQ(text.view(),
              "InstallRecord 2\r\n"
              "entry My App\r\n"
              "folder C:\\Program Files\\Vendor\r\n"
              "file 1234 2024-05-01 12:30:04 C:\\Program Files\\Vendor\\App.exe\r\n"
              "backup 0 1980-00-00 00:00:00 C:\\Program Files\\Vendor\\Settings_backup_0.ini\r\n"
              "shortcut C:\\Menu\\Programs\\Vendor\\My App.lnk\r\n");
}

TEST(InstallRecord, ReaderTakesBackWhatTheWriterWrote) {
    InstallRecord r;
    AddRecordItem(r, RecordKind::Entry, "My App");
    // A 17-digit size and a path with a space check that the size is read in full and that the
    // path runs to the end of the line. kMay + 1 sets the halved-seconds field to 3, which is
    // second 6.
    AddRecordItem(r, RecordKind::File, "C:\\App\\a b.txt", 18446744073709551ull, kMay);
    AddRecordItem(r, RecordKind::Backup, "C:\\App\\x_backup_0.ini", 5, kMay + 1);
    // The extremes a FAT time holds, which no calendar has.
    AddRecordItem(r, RecordKind::File, "C:\\App\\old", 0, 0);
    // With all bits set the fields read year 2107, month 15, day 31, hour 31, minute 63 and second
    // 62, the largest each field holds. The parser takes these, though it refuses one past each.
    AddRecordItem(r, RecordKind::File, "C:\\App\\odd", 0, 0xFFFFFFFFu);
    Text text = InstallRecordText(r);
    InstallRecord back;
    Text why;
    ASSERT_TRUE(ParseInstallRecord(text.view(), back, &why)) << why.c_str();
    EXPECT_EQ(Lines(back), Lines(r));
}

// A first-version record is read as it was, its times marked local, and
// written in the second version.
TEST(InstallRecord, TheFirstVersionIsReadWithLocalTimes) {
    InstallRecord r;
    Text why;
    ASSERT_TRUE(ParseInstallRecord("InstallRecord 1\r\nfile 4 2024-05-01 12:30:04 C:\\App\\a.txt\r\n", r, &why))
        << why.c_str();
    EXPECT_TRUE(r.localTimes);
    ASSERT_EQ(r.items.size(), 1u);
    EXPECT_EQ(r.items[0].time, kMay);
    // The first 17 characters are the whole version line with its CRLF.
    EXPECT_EQ(InstallRecordText(r).view().substr(0, 17), "InstallRecord 2\r\n");
    InstallRecord again;
    ASSERT_TRUE(ParseInstallRecord(InstallRecordText(r).view(), again, nullptr));
    // The local mark follows the version alone, so once the record is written as the second
    // version its times read back as UTC.
    EXPECT_FALSE(again.localTimes);
}

TEST(InstallRecord, ADamagedRecordIsRefusedWhole) {
    const std::string head = "InstallRecord 2\r\n";
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"another version", "InstallRecord 3\r\nfolder C:\\A\r\n"},
        {"cut short", head + "folder C:\\A"},
        {"a line without CR", head + "folder C:\\A\n"},
        {"an unknown kind", head + "directory C:\\A\r\n"},
        {"no path", head + "folder \r\n"},
        {"a file without its size", head + "file 2024-05-01 12:30:04 C:\\A\r\n"},
        {"a size with a sign", head + "file -1 2024-05-01 12:30:04 C:\\A\r\n"},
        {"a size beyond 64 bits", head + "file 99999999999999999999 2024-05-01 12:30:04 C:\\A\r\n"},
        {"month 16", head + "file 1 2024-16-01 12:30:04 C:\\A\r\n"},
        // One past what each field of a FAT time holds: it would spill into the next field.
        {"day 32", head + "file 1 2024-05-32 12:30:04 C:\\A\r\n"},
        {"hour 32", head + "file 1 2024-05-01 32:30:04 C:\\A\r\n"},
        {"minute 64", head + "file 1 2024-05-01 12:64:04 C:\\A\r\n"},
        {"second 64", head + "file 1 2024-05-01 12:30:64 C:\\A\r\n"},
        {"an odd second", head + "file 1 2024-05-01 12:30:05 C:\\A\r\n"},
        {"a year a FAT time cannot hold", head + "file 1 2108-05-01 12:30:04 C:\\A\r\n"},
        {"a control character", head + "folder C:\\A\tB\r\n"},
        {"the version line twice", head + head},
    };
    // Each parse starts on a record that already holds an item, to show that a refusal empties it
    // and gives a reason instead of a partial result. Seconds are stored halved, so 05 has no FAT
    // form, and 2108 is 128 years past 1980, beyond the seven year bits.
    for (const Case& c : cases) {
        InstallRecord r;
        AddRecordItem(r, RecordKind::Folder, "C:\\Before");
        Text why;
        EXPECT_FALSE(ParseInstallRecord(c.text, r, &why)) << c.name;
        EXPECT_EQ(static_cast<int32_t>(r.items.size()), 0) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
    InstallRecord r;
    // A version line alone is a whole record with no items.
    EXPECT_TRUE(ParseInstallRecord(head, r, nullptr)) << "a run that wrote nothing";
    EXPECT_EQ(static_cast<int32_t>(r.items.size()), 0);
}

TEST(InstallRecord, MergeIsTheUnionWithTheNewerRunFirst) {
    struct Item {
        RecordKind kind;
        const char* path;
        uint64_t size;
    };
    struct Case {
        const char* name;
        std::initializer_list<Item> newer, older;
        const char* expected;  // kind letter, size and path of each item
    } cases[] = {
        {"no earlier record", {{RecordKind::File, "C:\\A\\x", 1}}, {}, "f1 C:\\A\\x|"},
        {"disjoint: all of both, newer first",
         {{RecordKind::File, "C:\\A\\new", 2}},
         {{RecordKind::Folder, "C:\\A", 0}, {RecordKind::File, "C:\\A\\old", 1}},
         "f2 C:\\A\\new|d0 C:\\A|f1 C:\\A\\old|"},
        {"a rewritten file once, with the newer size",
         {{RecordKind::File, "C:\\A\\x", 9}},
         {{RecordKind::File, "c:\\a\\X", 1}},
         "f9 C:\\A\\x|"},
        {"a rewritten file once, whatever the case of letters beyond ASCII",  // Данные, ДАННЫЕ
         {{RecordKind::File, "C:\\\xD0\x94\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5\\x", 9}},
         {{RecordKind::File, "c:\\\xD0\x94\xD0\x90\xD0\x9D\xD0\x9D\xD0\xAB\xD0\x95\\X", 1}},
         "f9 C:\\\xD0\x94\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5\\x|"},
        {"a file over an earlier backup is a file",
         {{RecordKind::File, "C:\\A\\s_backup_0.ini", 3}},
         {{RecordKind::Backup, "C:\\A\\s_backup_0.ini", 7}},
         "f3 C:\\A\\s_backup_0.ini|"},
        {"a folder and a file of one name are two items",
         {{RecordKind::Folder, "C:\\A\\x", 0}},
         {{RecordKind::File, "C:\\A\\x", 1}},
         "d0 C:\\A\\x|f1 C:\\A\\x|"},
        {"the entry once", {{RecordKind::Entry, "App", 0}}, {{RecordKind::Entry, "App", 0}}, "e0 App|"},
        {"older's folder stays though the newer run found it there",
         {{RecordKind::File, "C:\\A\\x", 2}},
         {{RecordKind::Folder, "C:\\A", 0}, {RecordKind::File, "C:\\A\\x", 1}},
         "f2 C:\\A\\x|d0 C:\\A|"},
    };
    for (const Case& c : cases) {
        InstallRecord newer, older;
        for (const Item& i : c.newer) AddRecordItem(newer, i.kind, i.path, i.size, kMay);
        for (const Item& i : c.older) AddRecordItem(older, i.kind, i.path, i.size, kMay);
        // The cases show that newer becomes the union: every item of both, with the newer ones
        // first. An older item is dropped when its path, ignoring case even beyond ASCII, matches
        // a newer item of the same kind, with File and Backup counted as one kind and the newer
        // size kept.
        MergeInstallRecords(newer, older);
        std::string got;
        // Each item prints as its kind letter, its size, a space and its path, ended by "|".
        for (int32_t k = 0; k < static_cast<int32_t>(newer.items.size()); ++k)
            got += std::string(1, static_cast<char>(newer.items[k].kind)) + std::to_string(newer.items[k].size) + " " +
                   newer.items[k].path.c_str() + "|";
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(InstallRecord, MergeOfManyItemsKeepsEachPathOnce) {
    InstallRecord newer, older;
    for (int k = 0; k < 3000; ++k) {
        AddRecordItem(newer, RecordKind::File, Text("C:\\A\\f") + std::to_string(k * 2).c_str(), 1, kMay);
        AddRecordItem(older, RecordKind::File, Text("C:\\A\\f") + std::to_string(k * 3).c_str(), 1, kMay);
    }
    MergeInstallRecords(newer, older);
    // Even numbers below 6000 and multiples of 3 below 9000: 3000 + 3000 - 1000.
    EXPECT_EQ(static_cast<int32_t>(newer.items.size()), 5000);
}

}  // namespace

namespace {

// The mode line stands right after the version line, and only when a mode wrote the record.
TEST(InstallRecord, TheModeThatWroteItReadsBack) {
    // Zero writes no mode line, so a record with mode 0 reads back with modeBits 0 as well.
    for (int32_t bits : {0, 32, 64}) {
        SCOPED_TRACE(bits);
        InstallRecord r;
        r.modeBits = bits;
        AddRecordItem(r, RecordKind::Entry, "My App");
        Text text = InstallRecordText(r);
        EXPECT_EQ(text.view(), std::string("InstallRecord 2\r\n") + (bits ? "mode " + std::to_string(bits) + "\r\n" : "") +
                                   "entry My App\r\n");
        InstallRecord back;
        Text why;
        ASSERT_TRUE(ParseInstallRecord(text.view(), back, &why)) << why.c_str();
        EXPECT_EQ(back.modeBits, bits);
        EXPECT_EQ(Lines(back), Lines(r));
    }
    InstallRecord back;
    // A first-version text with a mode line is refused, since only the second version writes one.
    EXPECT_FALSE(ParseInstallRecord("InstallRecord 1\r\nmode 128\r\n", back, nullptr)) << "a mode no version writes";
}

}  // namespace
