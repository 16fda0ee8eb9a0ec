// Process, program path and time.
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/wide.h"

PlatError PlatModulePath(char* buffer, size_t size) {
    wchar_t wide[MAX_PATH + 1];
    DWORD n = GetModuleFileNameW(nullptr, wide, MAX_PATH + 1);
    // A return above MAX_PATH means the name was cut to fit the buffer, so it is reported as too
    // long rather than used.
    PlatError code = n == 0 ? GetLastError() : n > MAX_PATH ? ERROR_INSUFFICIENT_BUFFER : 0;
    if (!code && WideToUtf8(wide, static_cast<int>(n), buffer, size) == 0) code = ERROR_INSUFFICIENT_BUFFER;
    // On any failure the caller gets an empty string, never a partial path.
    if (code && size) buffer[0] = '\0';
    return code;
}

// GetTickCount wraps back to zero after about 49.7 days.
uint32_t PlatTickCount() { return GetTickCount(); }

PlatDateTime PlatLocalTime() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return PlatDateTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

void PlatExitProcess(int code) { ExitProcess(static_cast<UINT>(code)); }
