#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "install/progress.h"
#include "install/run_failures.h"
#include "script/setup_variables.h"
#include "support/paths.h"
#include "state/setup_state.h"

void RemoveTree(const std::string& path) {
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA((path + "\\*").c_str(), &d);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string name = d.cFileName;
            if (name == "." || name == "..") continue;
            std::string full = path + "\\" + name;
            SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(full);
            else
                DeleteFileA(full.c_str());
        } while (FindNextFileA(h, &d));
        FindClose(h);
    }
    RemoveDirectoryA(path.c_str());
}

std::string FreshFolder(const std::string& name) {
    CreateDirectoryA("C:\\engine", nullptr);
    std::string path = "C:\\engine\\" + name;
    RemoveTree(path);
    CreateDirectoryA(path.c_str(), nullptr);
    return path;
}

void MakeFolder(const std::string& path) { CreateDirectoryA(path.c_str(), nullptr); }

void WriteFileText(const std::string& path, const std::string& content) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f) << path;
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
}

std::string ReadFileText(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "<missing>";
    std::string content;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) content.append(buffer, n);
    std::fclose(f);
    return content;
}

bool FileExists(const std::string& path) {
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path) {
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &d);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.insert(d.cFileName);
    } while (FindNextFileA(h, &d));
    FindClose(h);
    return names;
}

void ResetEngine() {
    ReportProgress(kProgressEnd);
    SetupScript = SetupScriptRecord();
    SetupVariables = SetupVariablesRecord();
    PathLogValues = PathLogValuesRecord();
    SetupState.PageBody = Text();
    SetupState.MainWindowHandle = nullptr;
    SetupState.InstallPending = 0;
    ResetRunFailures();
}

void AddFileLine(const std::string& key, char letter, const std::string& destFolder) {
    FileEntry& e = SetupScript.FileTable[SetupScript.FileCount++];
    std::string pattern = key;
    if (!pattern.empty() && (pattern[0] == '^' || pattern[0] == '#' || pattern[0] == '!')) {
        e.CopyFlag = pattern[0];
        pattern.erase(0, 1);
    }
    e.SourceBase = ReplaceFileExt(Text(pattern), Text());
    e.SourceExt = FileExtPart(Text(pattern));
    e.DestLetter = letter;
    e.DestFolder = Text(destFolder);
}

void AddGroupIcon(const std::string& name, const std::string& folder, const std::string& target,
                  const std::string& arguments) {
    GroupIconEntry& e = SetupScript.GroupIconTable[SetupScript.GroupIconCount++];
    e.LinkName = Text(name);
    e.LinkFolder = Text(folder);
    e.LinkTarget = Text(target);
    e.LinkArguments = Text(arguments);
}

IconChoices TickedBoxes(bool group, bool startup, bool desktop, bool startMenu, bool programsMenu) {
    return IconChoices{group, {startup, desktop, startMenu, programsMenu}};
}

int CountingWindow::userMessages = 0;
int CountingWindow::paints = 0;

static LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_USER: ++CountingWindow::userMessages; return 0;
    case WM_PAINT: {
        ++CountingWindow::paints;
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

CountingWindow::CountingWindow() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = CountingProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "EngineTestWindow";
        RegisterClassA(&wc);
        registered = true;
    }
    userMessages = 0;
    paints = 0;
    hwnd = CreateWindowA("EngineTestWindow", "test", WS_OVERLAPPED, 0, 0, 200, 100, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

CountingWindow::~CountingWindow() {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    TakeQuitMessage();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

bool TakeQuitMessage(int* code) {
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return false;
    if (code) *code = static_cast<int>(msg.wParam);
    return true;
}

std::string SystemText(DWORD code) {
    char text[512] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, sizeof text,
                   nullptr);
    std::string s = text;
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}
