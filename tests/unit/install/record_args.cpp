// Stands in for an installed program: writes its arguments and working folder
// to args.txt beside itself, so that a test can see how it was started.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::strcpy(std::strrchr(path, '\\') + 1, "args.tmp");
    char cwd[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, cwd);
    FILE* f = std::fopen(path, "wb");
    if (!f) return 1;
    std::fprintf(f, "%d\n", argc);
    for (int k = 1; k < argc; ++k) std::fprintf(f, "%s\n", argv[k]);
    std::fprintf(f, "%s\n", cwd);
    std::fclose(f);
    // Renamed when complete, so that the test never reads half a file.
    char done[MAX_PATH];
    std::strcpy(done, path);
    std::strcpy(std::strrchr(done, '\\') + 1, "args.txt");
    MoveFileA(path, done);
    return 0;
}
