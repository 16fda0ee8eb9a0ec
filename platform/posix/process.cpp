// Process, time, messages and window calls: a console-free, window-free stand-in.
#include <strings.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/posix/fake_hooks.h"

namespace {
// State read back through the PlatFake calls: the one class name PlatFakeWindowClass stores, and
// the last message box with its flags, ownership and a running count.
char windowClass[64];
char lastBox[1024];
uint32_t lastBoxFlags = 0;
bool lastBoxOwned = false;
size_t boxCount = 0;
}  // namespace

PlatError PlatModulePath(char* buffer, size_t size) {
    const PlatError kInsufficientBuffer = 122;
    // readlink writes no terminator, so n equal to size leaves no room for one and counts as too
    // small; size must be non-zero, since buffer[0] is emptied on every failure.
    ssize_t n = readlink("/proc/self/exe", buffer, size);
    if (n < 0 || static_cast<size_t>(n) >= size) {
        buffer[0] = '\0';
        return n < 0 ? kErrFileNotFound : kInsufficientBuffer;
    }
    buffer[n] = '\0';
    return 0;
}

uint32_t PlatTickCount() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Milliseconds from an unspecified monotonic start, truncated to 32 bits so the count wraps
    // about every 49.7 days; e.g. 5 s and 250,000,000 ns give 5250.
    return static_cast<uint32_t>(ts.tv_sec * 1000u + ts.tv_nsec / 1000000);
}

PlatDateTime PlatLocalTime() {
    time_t now = time(nullptr);
    tm t;
    localtime_r(&now, &t);
    return PlatDateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

// _exit ends at once, without atexit handlers or stdio flushing.
void PlatExitProcess(int code) { _exit(code); }

void PlatFakeWindowClass(const char* className) { snprintf(windowClass, sizeof(windowClass), "%s", className ? className : ""); }

// Compares without regard to case against the stored name; before any name is set, or after a null
// or empty one, nothing matches.
bool PlatWindowClassExists(const char* className) { return *windowClass && strcasecmp(windowClass, className) == 0; }

void PlatMessageBox(const char* text, const char* caption, uint32_t flags, bool ownedByTopWindow, void* owner) {
    // Kept as "caption|text" and cut to 1023 bytes; the box counts as owned when either the flag
    // or an owner pointer is given.
    snprintf(lastBox, sizeof(lastBox), "%s|%s", caption, text);
    lastBoxFlags = flags;
    lastBoxOwned = ownedByTopWindow || owner;
    ++boxCount;
}

size_t PlatFakeMessageBoxCount() { return boxCount; }
const char* PlatFakeLastMessageBox() { return lastBox; }
uint32_t PlatFakeLastMessageBoxFlags() { return lastBoxFlags; }
bool PlatFakeLastMessageBoxOwned() { return lastBoxOwned; }
void PlatFakeMessageBoxClear() {
    boxCount = 0;
    lastBox[0] = '\0';
    lastBoxFlags = 0;
    lastBoxOwned = false;
}
