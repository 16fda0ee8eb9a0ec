// Stands in for a host that has a plug-in loaded: opens a file without
// sharing, so that nobody can write, rename or delete it, and holds it until
// a stop file appears (or it is killed). The ready file, when given, is made
// once the file is held, so that a caller knows the hold is in place.
//   holder.exe <file> <stop file> [<ready file>]
// Exit code 0 after the stop file, 2 when the file could not be opened.
#include <windows.h>

#include <string>

namespace {

std::wstring Argument(int i) {
    int count = 0;
    LPWSTR* all = CommandLineToArgvW(GetCommandLineW(), &count);
    std::wstring value = all && i < count ? all[i] : L"";
    LocalFree(all);
    return value;
}

}  // namespace

int main() {
    std::wstring file = Argument(1), stop = Argument(2), ready = Argument(3);
    if (file.empty() || stop.empty()) return 2;
    HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (held == INVALID_HANDLE_VALUE) return 2;
    if (!ready.empty()) CloseHandle(CreateFileW(ready.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    while (GetFileAttributesW(stop.c_str()) == INVALID_FILE_ATTRIBUTES) Sleep(50);
    CloseHandle(held);
    return 0;
}
