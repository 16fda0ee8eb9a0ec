#include "support/shutdown.h"

#include "platform/platform.h"

namespace {
ShutdownHandler handlers[8];
int handlerCount = 0;
}  // namespace

void RegisterShutdownHandler(ShutdownHandler handler) {
    // The program registers two; a full table means a programming error, and
    // dropping the newest keeps the earlier ones intact.
    if (handlerCount < static_cast<int>(sizeof(handlers) / sizeof(handlers[0]))) handlers[handlerCount++] = handler;
}

void RunShutdownHandlers() {
    // Each handler is taken off before it runs, so a handler that ends the
    // program itself, or a second run, never repeats one.
    while (handlerCount > 0) {
        ShutdownHandler handler = handlers[--handlerCount];
        handler();
    }
}

void ExitProgram(int code) {
    RunShutdownHandlers();
    PlatExitProcess(code);
}
