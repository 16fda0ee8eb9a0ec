// The install record's cost against the copy step, natively: the engine's copy
// of a package folder of small files without and with the record, alternating,
// and the time to write the record (read back, merged, written, moved), on the
// POSIX stand-in. A fast native copy makes the record's share larger than under
// Windows, where every file costs more: the figure is an upper bound.
// Usage: record_native <rounds> <files> <work folder>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/copy/whole_folder.h"
#include "install/copy_files.h"
#include "install/progress.h"
#include "install/whole_files.h"
#include "uninstall_data/install_record.h"

void ReportProgress(int32_t, int32_t, const Text&) {}
void ReportCopyTotal(uint64_t) {}
void ReportCopyBytes(uint64_t, bool) {}

namespace {

double Ms(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Copy(const std::string& work, bool recorded, double* writeMs) {
    std::string dest = work + "/dest";
    std::system(("rm -rf '" + dest + "' && mkdir '" + dest + "'").c_str());
    PlanWholeFolder((work + "/pkg").c_str(), dest.c_str());
    InstallRecord record;
    auto start = std::chrono::steady_clock::now();
    CopyProgramFiles(recorded ? &record : nullptr);
    double copy = Ms(start);
    if (recorded) {
        Text name = Text(dest.c_str()) + "/Bench.unr";
        WriteWholeFile(name, InstallRecordText(record));  // an earlier install's, as an upgrade finds it
        start = std::chrono::steady_clock::now();
        Text earlier;
        InstallRecord older;
        if (ReadWholeFile(name, &earlier) == 0 && ParseInstallRecord(earlier.view(), older, nullptr))
            MergeInstallRecords(record, older);
        WriteWholeFile(name, InstallRecordText(record));
        *writeMs = Ms(start);
    }
    return copy;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: record_native <rounds> <files> <work folder>\n");
        return 2;
    }
    int rounds = std::atoi(argv[1]), files = std::atoi(argv[2]);
    std::string work = argv[3];
    std::system(("rm -rf '" + work + "' && mkdir -p '" + work + "/pkg'").c_str());
    srand(1);
    std::string bytes(4096, 'x');
    for (int k = 0; k < files; ++k) {
        char name[64];
        std::snprintf(name, sizeof name, "/pkg/f%05d.dat", k);
        FILE* f = std::fopen((work + name).c_str(), "wb");
        std::fwrite(bytes.data(), 1, 1024 * (1 + rand() % 4), f);
        std::fclose(f);
    }
    double write = 0, plainSum = 0, recordedSum = 0, writeSum = 0;
    Copy(work, false, &write);  // warm the cache once
    std::printf("round     copy  recording  record written  share\n");
    for (int r = 0; r < rounds; ++r) {
        double plain, recorded;
        if (r % 2 == 0) {
            plain = Copy(work, false, &write);
            recorded = Copy(work, true, &write);
        } else {
            recorded = Copy(work, true, &write);
            plain = Copy(work, false, &write);
        }
        std::printf("%5d %8.1f %10.1f %15.1f %5.2f%%\n", r + 1, plain, recorded, write,
                    100 * (recorded + write - plain) / plain);
        plainSum += plain;
        recordedSum += recorded;
        writeSum += write;
    }
    std::printf("mean  %8.1f %10.1f %15.1f %5.2f%%  (ms; target <= 2%% of the copy)\n", plainSum / rounds,
                recordedSum / rounds, writeSum / rounds, 100 * (recordedSum + writeSum - plainSum) / plainSum);
    std::system(("rm -rf '" + work + "'").c_str());
    return 0;
}
