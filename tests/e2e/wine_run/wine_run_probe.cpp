// Answers the bench's questions from inside Wine: exits with the code it is
// given, or reports whether its prefix and working folder are as fresh as each
// run is promised, and leaves traces for the next run to find.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int LeaveTraces() {
    HKEY key;
    bool keyFound = RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\WineRunProbe", 0, KEY_READ, &key) == ERROR_SUCCESS;
    if (keyFound) RegCloseKey(key);
    bool fileFound = GetFileAttributesA("trace.txt") != INVALID_FILE_ATTRIBUTES;

    if (RegCreateKeyA(HKEY_CURRENT_USER, "Software\\WineRunProbe", &key) == ERROR_SUCCESS) RegCloseKey(key);
    if (FILE* trace = std::fopen("trace.txt", "w")) std::fclose(trace);

    std::printf("registry key from before: %s\nfile from before: %s\n", keyFound ? "yes" : "no",
                fileFound ? "yes" : "no");
    return keyFound || fileFound ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "exit") == 0) return std::atoi(argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "leave-traces") == 0) return LeaveTraces();
    std::fprintf(stderr, "usage: wine_run_probe exit <code> | leave-traces\n");
    return 2;
}
