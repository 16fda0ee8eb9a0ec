// Helper threads of the installer's own work (decoding the package), their events, and the priority class of that work.
#include <windows.h>

#include <cstdlib>

#include "platform/platform.h"

namespace {

struct Start {
    void (*body)(void*);
    void* context;
};

// Windows starts a thread with the stack aligned to 4 bytes only.
__attribute__((force_align_arg_pointer)) DWORD WINAPI Run(LPVOID data) {
    Start start = *static_cast<Start*>(data);
    std::free(data);
    start.body(start.context);
    return 0;
}

}  // namespace

PlatError PlatStartThread(void (*body)(void*), void* context, PlatThread* thread) {
    *thread = nullptr;
    Start* start = static_cast<Start*>(std::malloc(sizeof(Start)));
    if (!start) return ERROR_NOT_ENOUGH_MEMORY;
    *start = Start{body, context};
    HANDLE h = CreateThread(nullptr, 0, Run, start, 0, nullptr);
    if (!h) {
        std::free(start);
        return GetLastError();
    }
    *thread = h;
    return 0;
}

void PlatJoinThread(PlatThread thread) {
    if (!thread) return;
    WaitForSingleObject(static_cast<HANDLE>(thread), INFINITE);
    CloseHandle(static_cast<HANDLE>(thread));
}

void PlatSleep(uint32_t milliseconds) { Sleep(milliseconds); }

PlatError PlatCreateEvent(PlatEvent* event) {
    *event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    return *event ? 0 : GetLastError();
}

void PlatSetEvent(PlatEvent event) { SetEvent(static_cast<HANDLE>(event)); }

void PlatWaitEvent(PlatEvent event, uint32_t milliseconds) {
    WaitForSingleObject(static_cast<HANDLE>(event), milliseconds == kPlatForever ? INFINITE : milliseconds);
}

void PlatCloseEvent(PlatEvent event) {
    if (event) CloseHandle(static_cast<HANDLE>(event));
}

namespace {
int BulkDepth = 0;
DWORD ClassBeforeBulk = 0;
}  // namespace

// Start-up puts the process in the real-time class so that the window's
// thread answers at once. Threads inherit the class, and in it even the
// lowest thread priority outranks the system's input and disk threads: two
// helpers decoding for seconds on both cores would freeze the machine. The
// process goes to the normal class for the bulk work; the window's thread
// keeps its time-critical thread priority, which there is still the top of
// the range, above the helpers'.
void PlatBeginBulkWork() {
    if (BulkDepth++ > 0) return;
    ClassBeforeBulk = GetPriorityClass(GetCurrentProcess());
    if (ClassBeforeBulk == REALTIME_PRIORITY_CLASS || ClassBeforeBulk == HIGH_PRIORITY_CLASS)
        SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
}

void PlatEndBulkWork() {
    if (BulkDepth == 0 || --BulkDepth > 0) return;
    if (ClassBeforeBulk == REALTIME_PRIORITY_CLASS || ClassBeforeBulk == HIGH_PRIORITY_CLASS)
        SetPriorityClass(GetCurrentProcess(), ClassBeforeBulk);
}
