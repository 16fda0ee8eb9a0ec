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

// The linker's list of static constructors: a count or -1, the functions,
// then a null.
extern void (*__CTOR_LIST__[])(void);

// The compiler calls this at the start of main on this target. The C
// runtime's own version would bring its unwind tables along (512 bytes).
void __main() {
    int count = 0;
    while (__CTOR_LIST__[count + 1]) ++count;
    // Last to first, as the C runtime runs them.
    for (int k = count; k >= 1; --k) __CTOR_LIST__[k]();
}

// Windows calls the entry with the stack aligned to 4 bytes only.
__attribute__((force_align_arg_pointer, noreturn)) void ProgramEntry() {
    ExitProcess(static_cast<UINT>(main()));
}

}  // extern "C"
