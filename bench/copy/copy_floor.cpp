// The floor for the copy benchmark: the least a Win32 program can do to copy
// the same files, a FindFirstFileA/CopyFileA loop.
// Usage: copy_floor <package folder> <destination folder>
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: copy_floor <package> <destination>\n");
        return 2;
    }
    std::string from = std::string(argv[1]) + "\\";
    std::string to = std::string(argv[2]) + "\\";
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    CreateDirectoryA(argv[2], nullptr);
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA((from + "*.*").c_str(), &d);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            if (!(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                CopyFileA((from + d.cFileName).c_str(), (to + d.cFileName).c_str(), FALSE);
        } while (FindNextFileA(h, &d));
        FindClose(h);
    }
    QueryPerformanceCounter(&end);
    std::printf("%.1f\n", 1000.0 * (end.QuadPart - start.QuadPart) / frequency.QuadPart);
    return 0;
}
