// Helper threads, their events and the priority of bulk work, with pthreads for the native tests.
#include <pthread.h>
#include <time.h>

#include <cerrno>
#include <cstdlib>
#include <new>

#include "platform/platform.h"

namespace {

// A heap block shared by the new thread and the joiner; it has to outlive Run, so PlatJoinThread
// frees it after pthread_join.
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

// *thread is null on every failure; when pthread_create fails, its error code is returned and the
// block is freed, as no thread will read it.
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

// A started thread must be joined exactly once for its block to be freed; a null handle is
// ignored.
void PlatJoinThread(PlatThread thread) {
    if (!thread) return;
    Start* start = static_cast<Start*>(thread);
    pthread_join(start->id, nullptr);
    std::free(start);
}

void PlatSleep(uint32_t milliseconds) {
    // E.g. 1500 ms becomes 1 s and 500,000,000 ns; a signal can end the sleep early, since the
    // remaining time is not kept.
    timespec ts{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
}

namespace {

// An event that resets itself: the flag stays set until a single wait takes it.
struct Event {
    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
    bool set = false;
};

}  // namespace

PlatError PlatCreateEvent(PlatEvent* event) {
    *event = new (std::nothrow) Event();
    return *event ? 0 : ENOMEM;
}

void PlatSetEvent(PlatEvent event) {
    Event& e = *static_cast<Event*>(event);
    pthread_mutex_lock(&e.lock);
    e.set = true;
    // A signal wakes at most one waiter, as one wait takes the flag.
    pthread_cond_signal(&e.changed);
    pthread_mutex_unlock(&e.lock);
}

void PlatWaitEvent(PlatEvent event, uint32_t milliseconds) {
    Event& e = *static_cast<Event*>(event);
    timespec until;
    // pthread_cond_timedwait takes an absolute CLOCK_REALTIME deadline, so the wait is turned into
    // now plus milliseconds, with nanoseconds carried: 900,000,000 ns plus 250 ms gives one more
    // second and 150,000,000 ns.
    clock_gettime(CLOCK_REALTIME, &until);
    until.tv_sec += milliseconds / 1000;
    until.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    if (until.tv_nsec >= 1000000000L) {
        ++until.tv_sec;
        until.tv_nsec -= 1000000000L;
    }
    pthread_mutex_lock(&e.lock);
    // The loop absorbs spurious wakeups, and a timeout ends it.
    while (!e.set) {
        int code = milliseconds == kPlatForever ? pthread_cond_wait(&e.changed, &e.lock)
                                                : pthread_cond_timedwait(&e.changed, &e.lock, &until);
        if (code == ETIMEDOUT) break;
    }
    // Cleared on both outcomes, so a wait takes a set that came in, and a wait that timed out
    // leaves the event unset.
    e.set = false;
    pthread_mutex_unlock(&e.lock);
}

void PlatCloseEvent(PlatEvent event) { delete static_cast<Event*>(event); }

// No priority classes here; the calls only keep the same shape.
void PlatBeginBulkWork() {}
void PlatEndBulkWork() {}
