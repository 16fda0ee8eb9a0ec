// Responsiveness while one large file is copied: the engine's copy step runs
// on this program's window thread, as in Setup.exe, with a window of its own
// as the main window; a second thread sends that window a message every 20 ms
// with SendMessageTimeoutA and records how long each answer takes. Prints the
// copy time, the number of answers, the longest and the 99th percentile.
// Usage: copy_probe <package folder> <destination folder>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/copy/whole_folder.h"
#include "install/copy_files.h"
#include "install/progress.h"

namespace {

struct Probe {
    HWND window;
    volatile LONG stop;
    std::vector<double> latencies;
};

double Now() {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return 1000.0 * counter.QuadPart / frequency.QuadPart;
}

DWORD WINAPI Ask(LPVOID data) {
    Probe* p = static_cast<Probe*>(data);
    while (!p->stop) {
        double start = Now();
        DWORD_PTR result;
        SendMessageTimeoutA(p->window, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &result);
        p->latencies.push_back(Now() - start);
        Sleep(20);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: copy_probe <package> <destination>\n");
        return 2;
    }
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "CopyProbeWindow";
    RegisterClassA(&wc);
    HWND window = CreateWindowA(wc.lpszClassName, "probe", WS_OVERLAPPEDWINDOW, 0, 0, 540, 300, nullptr, nullptr,
                                wc.hInstance, nullptr);
    static WindowRecord record;
    record.MainWindowHandle = window;
    ShowProgressIn(&record);
    PlanWholeFolder(argv[1], argv[2]);

    Probe probe{window, 0, {}};
    probe.latencies.reserve(100000);
    ReportProgress(kProgressBegin);
    ReportProgress(kProgressStepStart);
    HANDLE thread = CreateThread(nullptr, 0, Ask, &probe, 0, nullptr);
    double start = Now();
    CopyProgramFiles();
    double copy = Now() - start;
    InterlockedExchange(&probe.stop, 1);
    // The last question may wait for this thread's queue.
    while (WaitForSingleObject(thread, 10) == WAIT_TIMEOUT) ReportProgress(kProgressTick);
    ReportProgress(kProgressEnd);

    std::vector<double>& l = probe.latencies;
    std::sort(l.begin(), l.end());
    double p99 = l.empty() ? 0 : l[std::min(l.size() - 1, static_cast<size_t>(l.size() * 0.99))];
    std::printf("%.1f %zu %.1f %.1f\n", copy, l.size(), l.empty() ? 0 : l.back(), p99);
    return 0;
}
