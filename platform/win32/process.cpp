// Process, program path and time.
#include <windows.h>

#include "platform/platform.h"

PlatError PlatModulePath(char* buffer, size_t size) {
    DWORD n = GetModuleFileNameA(nullptr, buffer, static_cast<DWORD>(size));
    PlatError code = n == 0 ? GetLastError() : n >= size ? ERROR_INSUFFICIENT_BUFFER : 0;
    buffer[code ? 0 : n] = '\0';
    return code;
}

uint32_t PlatTickCount() { return GetTickCount(); }

PlatDateTime PlatLocalTime() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return PlatDateTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

void PlatExitProcess(int code) { ExitProcess(static_cast<UINT>(code)); }
