// Shutdown handlers: run last-registered-first at every end of the program,
// after the message loop and on an early stop with an exit code.
#pragma once

using ShutdownHandler = void (*)();

void RegisterShutdownHandler(ShutdownHandler handler);
void RunShutdownHandlers();
// Runs the shutdown handlers, then ends the process with the code.
[[noreturn]] void ExitProgram(int code);
