// An upgrade with [Options] ~d=1: the previous release's files that this one
// does not ship go, unless the user changed them; only a proven record counts.
#include <gtest/gtest.h>

#include "install/unshipped_rules.h"
#include "uninstall_data/data_digest.h"
#include "platform/platform.h"
#include "scratch_folder.h"
#include "support/files.h"
#include "support/sha256.h"

namespace {

// A record line for the file as it is now, or with its size off by one.
void Record(InstallRecord& record, const Text& path, bool asWritten = true) {
    uint64_t size = 0;
    uint32_t time = 0;
    ASSERT_TRUE(IsExistingFile(path, &size, &time)) << path.c_str();
    AddRecordItem(record, RecordKind::File, path, asWritten ? size : size + 1, PlatUtcDosTime(time));
}

}  // namespace

TEST(Unshipped, WhatTheNewReleaseNoLongerShipsGoesUnlessChanged) {
    Text root(ScratchFolder("unshipped").c_str());
    Text dll = root + "\\Plug.dll", renamed = root + "\\Plug v2.dll", help = root + "\\Help.txt",
         changed = root + "\\Presets.txt", gone = root + "\\Gone.txt", backup = root + "\\Settings_backup_0.ini";
    for (const Text& f : {dll, help, changed, backup}) WriteFileText(f.c_str(), "release 1\r\n");
    InstallRecord earlier;
    Record(earlier, dll);
    Record(earlier, help);
    Record(earlier, changed, false);
    AddRecordItem(earlier, RecordKind::File, gone, 4, 0);
    uint64_t size = 0;
    uint32_t time = 0;
    IsExistingFile(backup, &size, &time);
    AddRecordItem(earlier, RecordKind::Backup, backup, size, PlatUtcDosTime(time));
    AddRecordItem(earlier, RecordKind::Folder, root);
    // Release 2 ships Help.txt again (in another spelling) and renames the DLL.
    std::vector<Text> shipped = {renamed, root + "\\HELP.TXT"};
    std::vector<Text> drop = FilesToDrop(earlier, shipped);
    ASSERT_EQ(drop.size(), 1u);
    EXPECT_EQ(drop[0], dll) << "only the unchanged file release 2 does not ship";
    EXPECT_TRUE(FilesToDrop(earlier, {dll, help, changed}).empty()) << "everything shipped again";
    EXPECT_TRUE(FilesToDrop(InstallRecord(), shipped).empty());
}

TEST(Unshipped, OnlyTheRecordTheEntryProves) {
    const Text record = "InstallRecord 2\r\nfile 4 2024-05-01 12:30:04 C:\\Vst\\App\\Plug.dll\r\n";
    const Text logDigest(64, 'a');
    struct Case {
        const char* name;
        Text digest;
        bool proven;
    } cases[] = {
        {"the entry's digest", logDigest + " " + Sha256Text(record.view()), true},
        {"another record's", logDigest + " " + Sha256Text("InstallRecord 2\r\n"), false},
        {"the log's half only", Sha256Text(record.view()), false},
        {"an entry from before the digests", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsProvenRecord(c.digest, record), c.proven) << c.name;
}
