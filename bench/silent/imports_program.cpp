// A Win32 program with Setup.exe's imports that calls none of them: what
// loading those system DLLs costs a process, apart from anything Setup does.
#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
    // Never true; the calls keep the imports in the image.
    if (show == -12345) {
        GetDC(nullptr);
        CreatePen(0, 0, 0);
        RegCloseKey(nullptr);
        SHGetSpecialFolderPathA(nullptr, nullptr, 0, FALSE);
        CoInitialize(nullptr);
    }
    return 0;
}
