// The cost of the checks on the uninstall data for a removal of 20,000 files,
// natively on the POSIX stand-in: the whole removal with a record (which now
// proves the record against the entry's digest, looks each file up among the
// files of another installation's record of as many files, and compares each
// time by the record's version) against each check on its own. A native
// deletion is far cheaper than one under Windows, so the shares are upper bounds.
// Also the removal of the same files all changed by the user, all kept:
// keeping a file must cost no more than removing it.
// Usage: trust_native <rounds> <files> <work folder>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "uninstall_data/record_time_rules.h"
#include "install/uninstall_data_digest.h"
#include "support/sha256.h"
#include "uninstall_data/install_record.h"
#include "install/whole_files.h"
#include "platform/platform.h"
#include "support/files.h"
#include "support/registry.h"
#include "uninstall/data_proof.h"
#include "uninstall_data/log_reader.h"
#include "uninstall/removal_run.h"
#include "uninstall/shared_file_rules.h"

namespace {

double Ms(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

const char kKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Bench";

// The installed files, their record and log, and another product's record naming as many other files.
void Install(const std::string& work, int files, InstallRecord& record) {
    std::system(("rm -rf '" + work + "/app' '" + work + "/o' && mkdir -p '" + work + "/o'").c_str());
    record.items.clear();
    AddRecordItem(record, RecordKind::Entry, "Bench");
    InstallRecord other;
    for (int d = 0; d < (files + 999) / 1000; ++d) {
        std::string folder = work + "/app/d" + std::to_string(d);
        std::system(("mkdir -p '" + folder + "'").c_str());
        AddRecordItem(record, RecordKind::Folder, Text(folder.c_str()));
    }
    for (int k = 0; k < files; ++k) {
        Text path = Text((work + "/app/d" + std::to_string(k / 1000) + "/file" + std::to_string(k) + ".dat").c_str());
        PlatFile f = nullptr;
        PlatCreateWrite(path.c_str(), &f);
        PlatWrite(f, "x", 1);
        PlatClose(f);
        uint64_t size = 0;
        uint32_t time = 0;
        IsExistingFile(path, &size, &time);
        AddRecordItem(record, RecordKind::File, path, size, PlatUtcDosTime(time));
        AddRecordItem(other, RecordKind::File, Text((work + "/other/file" + std::to_string(k) + ".dat").c_str()), 1, time);
    }
    std::string o = work + "/o/";
    WriteWholeFile(Text((o + "Bench.unr").c_str()), InstallRecordText(record));
    WriteWholeFile(Text((o + "Other.unr").c_str()), InstallRecordText(other));
    WriteWholeFile(Text((o + "Bench.uns").c_str()),
                   Text(("[DelApp]\r\n~n=Bench\r\n\r\n[DelPaths]\r\n~a=" + work +
                         "/app\r\n~i=\r\n~o=~w\r\n~t=\r\n~w=\r\n\r\n[DelFiles]\r\n*.*=~a\r\n"
                         "Bench.uns=~o\r\n\r\n[DelSpecialIcons]\r\n\r\n[DelOptions]\r\n")
                            .c_str()));
    RegWriteString(RegRoot::LocalMachine, kKey, "UninstallString", Text((o + "Vazararo.exe").c_str()));
    Text log;
    ReadWholeFile(Text((o + "Bench.uns").c_str()), &log);
    StoreDataDigest(kKey, Sha256Text(log.view()), InstallRecordText(record).view());
}

// A byte more: the size no longer matches the record, so the file is kept.
void AppendToFile(const Text& path) {
    if (FILE* f = std::fopen(path.c_str(), "ab")) {
        std::fputc('y', f);
        std::fclose(f);
    }
}

struct Figures {
    std::vector<double> removal, digest, shared, times, keptAll;
};

void Report(const char* what, std::vector<double> v, double removal) {
    std::sort(v.begin(), v.end());
    printf("%-44s min %8.2f ms  median %8.2f ms  (%5.2f %% of the removal's median)\n", what, v.front(),
           v[v.size() / 2], 100.0 * v[v.size() / 2] / removal);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? atoi(argv[1]) : 5, files = argc > 2 ? atoi(argv[2]) : 20000;
    std::string work = argc > 3 ? argv[3] : "/tmp/trust-bench";
    Figures f;
    for (int r = 0; r < rounds; ++r) {
        InstallRecord record;
        Install(work, files, record);
        std::string o = work + "/o/";
        Text logPath = Text((o + "Bench.uns").c_str()), recordPath = Text((o + "Bench.unr").c_str());
        Text recordText, logText;
        ReadWholeFile(recordPath, &recordText);
        ReadWholeFile(logPath, &logText);

        auto start = std::chrono::steady_clock::now();
        Text digest = DataDigestText(logText.view(), recordText.view());
        f.digest.push_back(Ms(start));

        start = std::chrono::steady_clock::now();
        {
            Text content;
            InstallRecord other;
            ReadWholeFile(Text((o + "Other.unr").c_str()), &content);
            ParseInstallRecord(content.view(), other, nullptr);
            NamedPaths named;
            AddNamedPaths(named, other);
            int hits = 0;
            for (const RecordItem& item : record.items) hits += IsNamedElsewhere(named, item.path);
            if (hits) printf("unexpected: %d shared\n", hits);
        }
        f.shared.push_back(Ms(start));

        start = std::chrono::steady_clock::now();
        int matched = 0;
        for (const RecordItem& item : record.items) matched += RecordedTimeMatches(item.time, true, item.time);
        f.times.push_back(Ms(start));
        if (matched < files) printf("unexpected: %d times matched\n", matched);

        SystemFolders system{"C:\\windows", "C:\\windows\\system32", "C:\\Programs", Text(o.c_str())};
        start = std::chrono::steady_clock::now();
        UninstallLogRecord log;
        Text why;
        if (ReadUninstallLog(logPath, log, &why) != LogStatus::Ok || ProveUninstallData(logPath, log, &why) != LogStatus::Ok)
            printf("unexpected: %s\n", why.c_str());
        RemovalOutcome out = RemoveInstallation(log, logPath, system, Text((o + "Vazararo.exe").c_str()), RemovalReporter(), true, true);
        f.removal.push_back(Ms(start));
        if (out.removed < files || out.errors) printf("unexpected: %d removed, %d errors\n", out.removed, out.errors);

        // The same installation with every file changed by the user: all kept,
        // and the record of what is left written again.
        Install(work, files, record);
        for (const RecordItem& item : record.items)
            if (item.kind == RecordKind::File) AppendToFile(item.path);
        start = std::chrono::steady_clock::now();
        if (ReadUninstallLog(logPath, log, &why) != LogStatus::Ok || ProveUninstallData(logPath, log, &why) != LogStatus::Ok)
            printf("unexpected: %s\n", why.c_str());
        out = RemoveInstallation(log, logPath, system, Text((o + "Vazararo.exe").c_str()), RemovalReporter(), true, true);
        f.keptAll.push_back(Ms(start));
        if (out.kept < files) printf("unexpected: %d kept\n", out.kept);
    }
    std::vector<double> sorted = f.removal;
    std::sort(sorted.begin(), sorted.end());
    double median = sorted[sorted.size() / 2];
    printf("%d files, %d rounds, natively (upper bounds: a native deletion is cheap)\n", files, rounds);
    Report("whole removal, checks included", f.removal, median);
    Report("digest of the log and the record", f.digest, median);
    Report("other record read, sorted, each file looked up", f.shared, median);
    Report("time rule (first version, each file)", f.times, median);
    Report("whole removal, every file changed and kept", f.keptAll, median);
    return 0;
}
