// The installer's copy step on a package folder, timed from inside the process
// so that Wine's start-up cost stays out of the figure.
// Usage: copy_engine <package folder> <destination folder> [--total | --record]
// With --total only the pass that totals the bytes for the progress bar is
// timed (it copies nothing), so that its share of the copy can be reported.
// With --record the copy keeps the install record as an install does, and the
// time to write it beside the destination (merged as an upgrade would be, with
// the record of the same copy made before) follows the copy's time.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "bench/copy/whole_folder.h"
#include "install/copy_files.h"
#include "install/progress.h"
#include "install/whole_files.h"
#include "uninstall_data/install_record.h"

int main(int argc, char** argv) {
    bool totalOnly = argc == 4 && std::strcmp(argv[3], "--total") == 0;
    bool recorded = argc == 4 && std::strcmp(argv[3], "--record") == 0;
    if (argc != 3 && !totalOnly && !recorded) {
        std::fprintf(stderr, "usage: copy_engine <package> <destination> [--total | --record]\n");
        return 2;
    }
    InstallRecord record;
    PlanWholeFolder(argv[1], argv[2]);

    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    if (totalOnly) {
        if (BytesToCopy() == 0) std::fprintf(stderr, "nothing to copy\n");
    } else {
        ReportProgress(kProgressBegin);
        ReportProgress(kProgressStepStart);
        CopyProgramFiles(recorded ? &record : nullptr);
        ReportProgress(kProgressEnd);
    }
    QueryPerformanceCounter(&end);
    std::printf("%.1f", 1000.0 * (end.QuadPart - start.QuadPart) / frequency.QuadPart);
    if (recorded) {
        // What WriteInstallRecord does: read the earlier record, merge, write under a temporary name and move.
        Text name = Text(argv[2]) + "\\Bench.unr";
        WriteWholeFile(name, InstallRecordText(record));
        QueryPerformanceCounter(&start);
        Text earlier;
        InstallRecord older;
        if (ReadWholeFile(name, &earlier) == 0 && ParseInstallRecord(earlier.view(), older, nullptr))
            MergeInstallRecords(record, older);
        PlatError code = WriteWholeFile(name, InstallRecordText(record));
        QueryPerformanceCounter(&end);
        if (code) std::fprintf(stderr, "the record was not written: %u\n", code);
        std::printf(" %.1f %d", 1000.0 * (end.QuadPart - start.QuadPart) / frequency.QuadPart, static_cast<int32_t>(record.items.size()));
    }
    std::printf("\n");
    return 0;
}
