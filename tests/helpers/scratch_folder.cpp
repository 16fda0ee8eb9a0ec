/*
 * Gives each test program one root folder, made on first use and kept in a static, and hands out
 * named or numbered subfolders below it, emptied each time they are asked for. Paths are built
 * with "\" throughout; on non-Windows builds Native turns them into "/" just before each system
 * call, so callers write the product's form in both configurations. ScratchDir moves the current
 * directory into a fresh scratch folder and back. The other helpers wrap single file-system calls
 * and report failure by a false or empty result, or not at all.
 */
#include "scratch_folder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#endif

namespace {

// On Windows the path passes unchanged; elsewhere every backslash becomes "/", so a root
// "/tmp/unit_ab12cd" plus "\x" becomes "/tmp/unit_ab12cd/x".
std::string Native(const std::string& path) {
    std::string s = path;
#ifndef _WIN32
    for (char& c : s)
        if (c == '\\') c = '/';
#endif
    return s;
}

std::string Root() {
    static std::string root;
    // Later calls return the cached root, so every scratch folder of the process shares one
    // parent.
    if (!root.empty()) return root;
#ifdef _WIN32
    // Not below the temporary folder: its path may hold a short name with "~",
    // which a script naming the folder would read as a variable.
    root = "C:\\scratch_" + std::to_string(GetCurrentProcessId());
    // The result is ignored, so a root that already exists is used as it is.
    CreateDirectoryA(root.c_str(), nullptr);
#else
    char name[] = "/tmp/unit_XXXXXX";
    // mkdtemp fills in the six X's and creates the folder; without it no scratch path could be
    // made, so the program stops.
    if (!mkdtemp(name)) std::abort();
    root = name;
    // Registered only on the call that makes the root; the lambda captures nothing and reads the
    // static, so it converts to the plain function pointer atexit takes.
    std::atexit([] { std::filesystem::remove_all(root); });
#endif
    return root;
}

}  // namespace

std::string ScratchFolder(const std::string& name) {
    static int counter = 0;
    // Unnamed requests get scratch_1, scratch_2 and so on in call order; the same name always maps
    // to the same path.
    std::string path = Root() + "\\" + (name.empty() ? "scratch_" + std::to_string(++counter) : name);
    // Removing before making is what empties a folder reused by name.
    RemoveTree(path);
    MakeFolder(path);
    return path;
}

ScratchDir::ScratchDir() {
    char cwd[1024] = "";
#ifdef _WIN32
    GetCurrentDirectoryA(sizeof cwd, cwd);
    previous_ = cwd;
    SetCurrentDirectoryA(ScratchFolder().c_str());
#else
    // If getcwd fails, previous_ stays empty and the destructor's chdir fails and prints its
    // error.
    if (getcwd(cwd, sizeof cwd)) previous_ = cwd;
    // A failed chdir is only printed; the current directory then stays where it was.
    if (chdir(Native(ScratchFolder()).c_str()) != 0) std::perror("chdir");
#endif
}

ScratchDir::~ScratchDir() {
#ifdef _WIN32
    SetCurrentDirectoryA(previous_.c_str());
#else
    if (chdir(previous_.c_str()) != 0) std::perror("chdir");
#endif
}

void MakeFolder(const std::string& path) {
#ifdef _WIN32
    CreateDirectoryA(path.c_str(), nullptr);
#else
    mkdir(Native(path).c_str(), 0755);
#endif
}

void RemoveTree(const std::string& path) {
#ifdef _WIN32
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA((path + "\\*").c_str(), &d);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string name = d.cFileName;
            if (name == "." || name == "..") continue;
            std::string full = path + "\\" + name;
            // Clearing the attributes first lets read-only files and folders be deleted.
            SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(full);
            else
                DeleteFileA(full.c_str());
        } while (FindNextFileA(h, &d));
        FindClose(h);
    }
    // Succeeds only once the recursion has emptied the folder.
    RemoveDirectoryA(path.c_str());
#else
    std::error_code ignored;
    // Errors go into ignored, so a missing path is no failure.
    std::filesystem::remove_all(Native(path), ignored);
#endif
}

void WriteFileText(const std::string& path, const std::string& content) {
    std::ofstream(Native(path), std::ios::binary) << content;
}

std::string ReadFileText(const std::string& path) {
    std::ifstream in(Native(path), std::ios::binary);
    // An unreadable file leaves the stream failed, both iterators compare equal, and the result is
    // "".
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path) {
#ifdef _WIN32
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
#else
    struct stat st;
    return stat(Native(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
#endif
}

bool FolderExists(const std::string& path) {
#ifdef _WIN32
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
#else
    struct stat st;
    return stat(Native(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
#endif
}

std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
#ifdef _WIN32
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &d);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.insert(d.cFileName);
    } while (FindNextFileA(h, &d));
    FindClose(h);
#else
    std::error_code ignored;
    // With the error_code overload a missing folder gives an empty set instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(Native(folder), ignored))
        if (!entry.is_directory()) names.insert(entry.path().filename().string());
#endif
    return names;
}

void MakeReadOnly(const std::string& path) {
#ifdef _WIN32
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
#else
    chmod(Native(path).c_str(), 0444);
#endif
}

bool MakeSystem(const std::string& path) {
#ifdef _WIN32
    return SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_SYSTEM) != 0;
#else
    // The native stand-in reports a plain file with the sticky bit as a
    // system file, for want of the attribute.
    struct stat st;
    std::string native = Native(path);
    // Only regular files qualify, so a folder returns false; the existing permission bits are kept
    // and only the sticky bit is added.
    return stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode) && chmod(native.c_str(), (st.st_mode & 07777) | S_ISVTX) == 0;
#endif
}
