// The 64-bit install mode's views of the registry and the file system.
#include "platform/win32/native_view.h"

#include "platform/platform.h"

bool NativeViewChosen = false;

bool PlatIs64BitWindows() {
#ifdef _WIN64
    return true;
#else
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
#endif
}

void PlatUseNativeView(bool on) { NativeViewChosen = on && PlatIs64BitWindows(); }
