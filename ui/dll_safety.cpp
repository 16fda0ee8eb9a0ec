#include "ui/dll_safety.h"

#include <windows.h>

namespace {

constexpr DWORD kSearchSystem32 = 0x00000800;     // LOAD_LIBRARY_SEARCH_SYSTEM32
constexpr DWORD kSearchDefaultDirs = 0x00001000;  // LOAD_LIBRARY_SEARCH_DEFAULT_DIRS

using SetDefaultDllDirectoriesProc = BOOL(WINAPI*)(DWORD);
using SetDllDirectoryProc = BOOL(WINAPI*)(LPCSTR);

FARPROC KernelProc(const char* name) {
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    return kernel ? GetProcAddress(kernel, name) : nullptr;
}

// A system DLL that nothing has loaded yet must still be found by name.
bool SystemDllsStillLoad() {
    HMODULE probe = LoadLibraryA("version.dll");
    if (!probe) return false;
    FreeLibrary(probe);
    return true;
}

}  // namespace

void RestrictDllLoading() {
    // Looked up by name: both calls are missing on the oldest systems we start
    // on, and a static import would stop the program from loading at all there.
    auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesProc>(
        reinterpret_cast<void*>(KernelProc("SetDefaultDllDirectories")));
    if (setDefault && setDefault(kSearchSystem32)) {
        if (SystemDllsStillLoad()) return;
        // 32-bit Wine 8 then finds no system DLL at all, so the shell's and
        // COM's later loads would fail; keep the program working with the
        // default directories, which at least leave out the current folder.
        setDefault(kSearchDefaultDirs);
        return;
    }
    // Without it, at least take the current folder out of the search order.
    auto setDirectory = reinterpret_cast<SetDllDirectoryProc>(
        reinterpret_cast<void*>(KernelProc("SetDllDirectoryA")));
    if (setDirectory) setDirectory("");
}
