// Helper threads with pthreads, for the native tests.
#include <pthread.h>
#include <time.h>

#include <cerrno>
#include <cstdlib>

#include "platform/platform.h"

namespace {

struct Start {
    void (*body)(void*);
    void* context;
    pthread_t id;
};

void* Run(void* data) {
    Start* start = static_cast<Start*>(data);
    start->body(start->context);
    return nullptr;
}

}  // namespace

PlatError PlatStartThread(void (*body)(void*), void* context, PlatThread* thread) {
    *thread = nullptr;
    Start* start = static_cast<Start*>(std::malloc(sizeof(Start)));
    if (!start) return ENOMEM;
    start->body = body;
    start->context = context;
    if (int code = pthread_create(&start->id, nullptr, Run, start)) {
        std::free(start);
        return static_cast<PlatError>(code);
    }
    *thread = start;
    return 0;
}

void PlatJoinThread(PlatThread thread) {
    if (!thread) return;
    Start* start = static_cast<Start*>(thread);
    pthread_join(start->id, nullptr);
    std::free(start);
}

void PlatSleep(uint32_t milliseconds) {
    timespec ts{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
}
