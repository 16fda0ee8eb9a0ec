// The installer's copy step on a package folder, timed from inside the process
// so that Wine's start-up cost stays out of the figure.
// Usage: copy_engine <package folder> <destination folder> [--total]
// With --total only the pass that totals the bytes for the progress bar is
// timed (it copies nothing), so that its share of the copy can be reported.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "bench/copy/whole_folder.h"
#include "install/copy_files.h"
#include "install/progress.h"

int main(int argc, char** argv) {
    bool totalOnly = argc == 4 && std::strcmp(argv[3], "--total") == 0;
    if (argc != 3 && !totalOnly) {
        std::fprintf(stderr, "usage: copy_engine <package> <destination> [--total]\n");
        return 2;
    }
    PlanWholeFolder(argv[1], argv[2]);

    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    if (totalOnly) {
        if (BytesToCopy() == 0) std::fprintf(stderr, "nothing to copy\n");
    } else {
        ReportProgress(kProgressBegin);
        ReportProgress(kProgressStepStart);
        CopyProgramFiles();
        ReportProgress(kProgressEnd);
    }
    QueryPerformanceCounter(&end);
    std::printf("%.1f\n", 1000.0 * (end.QuadPart - start.QuadPart) / frequency.QuadPart);
    return 0;
}
