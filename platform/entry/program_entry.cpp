// Where Setup.exe and Vazararo.exe start, in place of the C runtime's start-up
// code. That code costs each program about 8 KB (argument vectors, thread-local
// storage, exception filters, pseudo-relocations) for nothing they use: both
// read the command line from Windows and end with ExitProcess.
#include <windows.h>

int main();

extern "C" {

// The process ends with ExitProcess, so the destructors of globals, which only
// free memory, never need to run; the C runtime's exit list is not set up
// without its start-up code, so nothing may be registered in it.
int atexit(void (*)(void)) { return 0; }

// Windows calls the entry with the stack aligned to 4 bytes only.
__attribute__((force_align_arg_pointer, noreturn)) void ProgramEntry() {
    // main runs the constructors of globals itself (the compiler puts a call
    // to __main at its start on this target).
    ExitProcess(static_cast<UINT>(main()));
}

}  // extern "C"
