// Helper threads of the installer's own work (decoding the package).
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
