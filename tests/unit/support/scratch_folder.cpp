/*
 * Test helpers that make a fresh temporary folder and write or re-flag files in it, with one code
 * path per platform. Paths arrive as Text with backslash separators, and Native turns them into
 * forward-slash paths outside Windows before the C library sees them. On POSIX every folder made
 * is recorded and removed when the process exits.
 */
#include "scratch_folder.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "platform/posix/fake_hooks.h"
#endif

// On Windows the path passes through unchanged.
static std::string Native(const Text& path) {
    std::string s(path.c_str());
#ifndef _WIN32
    for (char& c : s) if (c == '\\') c = '/';
#endif
    return s;
}

Text MakeScratchFolder() {
    // On Windows the counter goes into the folder name beside the process id, so each call in one
    // run gets a new folder; on POSIX it only marks the first call.
    static int counter = 0;
#ifdef _WIN32
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    char name[MAX_PATH + 64];
    snprintf(name, sizeof(name), "%ssupport_test_%lu_%d", temp, GetCurrentProcessId(), ++counter);
    CreateDirectoryA(name, nullptr);
    return Text(name);
#else
    // Wine runs throw their prefix away; native runs clean /tmp up at exit.
    static std::vector<std::string> made;
    // The cleanup is registered on the first call only, so every recorded folder is removed once
    // at exit.
    if (counter++ == 0)
        atexit([] {
            for (const std::string& dir : made) std::filesystem::remove_all(dir);
        });
    char name[] = "/tmp/support_test_XXXXXX";
    // mkdtemp fills in the X's in place and creates the folder; any failure aborts, since no test
    // could go on.
    if (!mkdtemp(name)) std::abort();
    made.push_back(name);
    return Text(name);
#endif
}

void WriteScratchFile(const Text& path, const char* content) {
    FILE* f = fopen(Native(path).c_str(), "wb");
    // A file that cannot be opened aborts the process, so callers never check for failure.
    if (!f) std::abort();
    fputs(content, f);
    fclose(f);
}

void MakeReadOnly(const Text& path) {
#ifdef _WIN32
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
#else
    // Mode 0444 is read-only for owner, group and others.
    chmod(Native(path).c_str(), 0444);
#endif
}

bool MakeSystem(const Text& path) {
#ifdef _WIN32
    return SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_SYSTEM) != 0;
#else
    // Outside Windows the result comes from PlatFakeMakeSystem.
    return PlatFakeMakeSystem(path.c_str());
#endif
}
