/*
 * Checks plans built from an install record: which recorded folders are removed and in what order,
 * where a refused one stands, and which recorded files in the Windows or System folder need a line
 * of the uninstall log. MachineFolders gives a fixed set of system folders, and FoldersOf resolves
 * a log built with one given folder against them.
 */
#include "uninstall/removal_plan.h"

#include <gtest/gtest.h>

namespace {

SystemFolders MachineFolders() {
    SystemFolders system{"C:\\Windows", "C:\\Windows\\System32", "C:\\Start\\Programs", "C:\\Common\\App"};
    system.desktop = "C:\\Desktop";
    return system;
}

RemovalFolders FoldersOf(const char* a) {
    UninstallLogRecord log;
    log.n = "App";
    log.paths.a = a;
    return ResolveFolders(log, MachineFolders());
}

// Writes one line per item, either the path or "refused" with its reason, so a whole list is
// checked with one comparison.
std::string Steps(const std::vector<PlanItem>& items) {
    std::string out;
    for (const PlanItem& item : items)
        out += (item.step == PlanStep::Refuse ? "refused " + std::string(item.error.view()) : std::string(item.path.view())) + "\n";
    return out;
}

TEST(RemovalPlan, ARecordsFoldersGoDeepestFirstARefusalInItsPlace) {
    InstallRecord r;
    AddRecordItem(r, RecordKind::Folder, "C:\\Vendor");
    AddRecordItem(r, RecordKind::File, "C:\\Vendor\\Product\\Plugins\\a.dll", 1, 1);
    AddRecordItem(r, RecordKind::Folder, "C:\\Elsewhere");
    AddRecordItem(r, RecordKind::Folder, "C:\\Vendor\\Product\\Plugins");
    AddRecordItem(r, RecordKind::Folder, "C:\\Vendor\\Product");
    AddRecordItem(r, RecordKind::Folder, "C:\\Windows");
    AddRecordItem(r, RecordKind::Entry, "App");
    // Only the Plugins folder is named, yet its parents Product and Vendor are removed after it,
    // deepest first. C:\Elsewhere is refused in the list, and C:\Windows gets no step.
    RemovalFolders folders = FoldersOf("C:\\Vendor\\Product\\Plugins");
    RemovalPlan plan = PlanFromRecord(r, PlanContext{folders, "C:\\Common\\App\\Vazararo.exe"});
    EXPECT_TRUE(plan.fromRecord);
    EXPECT_EQ(Steps(plan.folders),
              "C:\\Vendor\\Product\\Plugins\\\nC:\\Vendor\\Product\\\n"
              "refused C:\\Elsewhere: outside the installation's folders\nC:\\Vendor\\\n");
    // The refused step points at its record item, not at a copy.
    ASSERT_EQ(plan.folders[2].recorded, &r.items[2]);
    EXPECT_TRUE(plan.files.empty()) << "a file that is gone is not looked at again";
    // The Entry item is the one thing listed as left behind.
    ASSERT_EQ(plan.alwaysLeft.size(), 1u);
    EXPECT_EQ(plan.alwaysLeft[0]->path, "App");
}

// A record line alone never reaches the Windows or System folder: a line of
// the log the record belongs to must name the file as well.
TEST(RemovalPlan, ARecordedFileInTheSystemsFoldersNeedsALogLine) {
    UninstallLogRecord log;
    log.n = "App";
    log.paths.a = "C:\\Vendor";
    log.files[log.fileCount++] = LogFileLine{"PlugA.ini", 'w'};
    RemovalFolders folders = ResolveFolders(log, MachineFolders());
    InstallRecord r;
    AddRecordItem(r, RecordKind::File, "C:\\Windows\\PlugA.ini", 1, 1);
    AddRecordItem(r, RecordKind::File, "C:\\Windows\\victim.ini", 1, 1);
    AddRecordItem(r, RecordKind::Backup, "C:\\Windows\\System32\\victim_backup_0.dll", 1, 1);
    PlanContext context{folders, "C:\\Common\\App\\Vazararo.exe"};
    // Only with the log in the context can its lines vouch for files in those folders.
    context.log = &log;
    const char* why = ": in the Windows or System folder, and no line of the log names it\n";
    // The file the log names is accepted; it is gone, so it is not in the plan.
    EXPECT_EQ(Steps(PlanFromRecord(r, context).files),
              std::string("refused C:\\Windows\\victim.ini") + why +
                  "refused C:\\Windows\\System32\\victim_backup_0.dll" + why);
}

}  // namespace
