/*
 * Turns the harness's Unix paths from the environment into Windows paths under Wine, makes empty
 * scratch folders, and wraps small file operations for the tests.
 */
#include "driver.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <shlobj.h>

#include "scratch_folder.h"

namespace driver {
namespace {

std::string EnvironmentPath(const char* name) {
    // An unset variable gives an empty path, and JoinPath then yields just the name, relative to
    // the current folder.
    const char* value = std::getenv(name);
    return value ? WindowsPath(value) : std::string();
}

}  // namespace

// Wine maps the Unix root to drive Z:.
std::string WindowsPath(const std::string& unixPath) {
    // A path not starting with '/' is taken to be a Windows path already; "/tmp/a" becomes
    // "Z:\tmp\a".
    if (unixPath.empty() || unixPath[0] != '/') return unixPath;
    std::string path = "Z:" + unixPath;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

std::string SetupExePath() { return EnvironmentPath("SETUP_EXE"); }

std::string ScratchFolder(const std::string& name) {
    std::string folder = JoinPath(EnvironmentPath("E2E_SCRATCH"), name);
    ::RemoveTree(folder);
    SHCreateDirectoryExA(nullptr, folder.c_str(), nullptr);
    return folder;
}

std::string FixturePath(const std::string& relative) {
    std::string path = JoinPath(EnvironmentPath("E2E_FIXTURES"), relative);
    // Fixture names may use '/', which is turned into '\' here.
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    // An empty folder or one ending in a backslash gets no extra separator: "C:\" and "x" give
    // "C:\x".
    if (folder.empty() || folder.back() == '\\') return folder + name;
    return folder + "\\" + name;
}

bool CopyFileTo(const std::string& from, const std::string& to) {
    // FALSE lets the copy replace an existing target.
    return CopyFileA(from.c_str(), to.c_str(), FALSE) != 0;
}

bool WriteTextFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    text << in.rdbuf();
    return text.str();
}

bool FileExists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    // Folders do not count as files.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace driver
