// Process, time, messages and window calls: a console-free, window-free stand-in.
#include <strings.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/posix/fake_hooks.h"

namespace {
char windowClass[64];
char lastBox[1024];
size_t boxCount = 0;
}  // namespace

size_t PlatModulePath(char* buffer, size_t size) {
    ssize_t n = readlink("/proc/self/exe", buffer, size - 1);
    if (n < 0) n = 0;
    buffer[n] = '\0';
    return static_cast<size_t>(n);
}

uint32_t PlatTickCount() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(ts.tv_sec * 1000u + ts.tv_nsec / 1000000);
}

void PlatSleep(uint32_t milliseconds) { usleep(milliseconds * 1000u); }

PlatDateTime PlatLocalTime() {
    time_t now = time(nullptr);
    tm t;
    localtime_r(&now, &t);
    return PlatDateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

void PlatExitProcess(int code) { _exit(code); }

// No windows natively, so there is never a message to dispatch.
void PlatDispatchOneMessage() {}

void PlatFakeWindowClass(const char* className) { snprintf(windowClass, sizeof(windowClass), "%s", className ? className : ""); }

bool PlatWindowClassExists(const char* className) { return *windowClass && strcasecmp(windowClass, className) == 0; }

int PlatMessageBoxTopmost(const char* text, const char* caption, uint32_t) {
    snprintf(lastBox, sizeof(lastBox), "%s|%s", caption, text);
    ++boxCount;
    return 1;  // IDOK
}

size_t PlatFakeMessageBoxCount() { return boxCount; }
const char* PlatFakeLastMessageBox() { return lastBox; }
void PlatFakeMessageBoxClear() {
    boxCount = 0;
    lastBox[0] = '\0';
}
