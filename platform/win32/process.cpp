// Process, program path and time.
#include <windows.h>

#include "platform/platform.h"

size_t PlatModulePath(char* buffer, size_t size) {
    DWORD n = GetModuleFileNameA(nullptr, buffer, static_cast<DWORD>(size));
    if (n >= size) n = 0;  // truncated: a cut path would name another file
    buffer[n] = '\0';
    return n;
}

uint32_t PlatTickCount() { return GetTickCount(); }
void PlatSleep(uint32_t milliseconds) { Sleep(milliseconds); }

PlatDateTime PlatLocalTime() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return PlatDateTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

void PlatExitProcess(int code) { ExitProcess(static_cast<UINT>(code)); }
