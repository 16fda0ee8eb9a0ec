// A fresh directory per test, made current for its duration, because the
// script files are always looked up relative to the current directory.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#ifdef _WIN32
#include <direct.h>
#endif

// Used as a local at the top of a test: the constructor makes a new directory and enters it, and
// the destructor leaves it and removes it, so nested instances must end in reverse order.
class ScratchDir {
public:
    ScratchDir() {
        // The process id plus this per-process counter gives each instance its own name, for
        // example scratch-4242-1 and then scratch-4242-2 within one run.
        static int serial = 0;
        char cwd[1024];
        if (getcwd(cwd, sizeof cwd)) previous_ = cwd;
        name_ = "scratch-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
#ifdef _WIN32
        _mkdir(name_.c_str());
#else
        mkdir(name_.c_str(), 0755);
#endif
        if (chdir(name_.c_str()) != 0) perror("chdir");
    }
    ~ScratchDir() {
        // Only these names are deleted, and anything else a test leaves makes the final rmdir fail
        // and keeps the directory; Setup.isu is also tried as a directory.
        for (const char* f : {"Setup.isu", "Install.isu", "image.bin", "out.isu", "in.isu", "packed.exe"}) std::remove(f);
        rmdir("Setup.isu");
        // name_ is relative to the previous directory, so that directory must be current again
        // before name_ can be removed.
        if (chdir(previous_.c_str()) != 0) perror("chdir");
        rmdir(name_.c_str());
    }

private:
    std::string previous_;
    std::string name_;
};

inline void WriteFile(const char* name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

inline bool FileExists(const char* name) {
    struct stat st;
    return stat(name, &st) == 0;
}

// A missing or unreadable file reads as an empty string.
inline std::string ReadFile(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void MakeDirectory(const char* name) {
#ifdef _WIN32
    _mkdir(name);
#else
    mkdir(name, 0755);
#endif
}
