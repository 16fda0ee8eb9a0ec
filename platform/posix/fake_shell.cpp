// Special folders, shell links and program starts kept in memory for tests.
#include <cstdio>
#include <cstring>

#include "platform/posix/fake_hooks.h"

namespace {
struct Folder {
    int csidl;
    char path[260];
};
Folder folders[16];
size_t folderCount = 0;

// arguments holds "" for null too; hasArguments tells the two apart for PlatFakeLinkAt.
struct Link {
    char linkFile[520], target[520], workingDir[520], arguments[520];
    bool hasArguments;
};
Link links[32];
size_t linkCount = 0;
bool failLinks = false;

// Each start as "file|parameters|directory", at most 16 of them.
char starts[16][1024];
size_t startCount = 0;
}  // namespace

void PlatFakeSpecialFolder(int csidl, const char* path) {
    for (size_t i = 0; i < folderCount; ++i) {
        if (folders[i].csidl != csidl) continue;
        // A null or empty path removes the entry by moving the last one into its slot.
        if (!path || !*path) folders[i] = folders[--folderCount];
        else snprintf(folders[i].path, sizeof(folders[i].path), "%s", path);
        return;
    }
    // A new entry needs a non-empty path and room; once 16 folders are set, further ones are
    // ignored.
    if (path && *path && folderCount < sizeof(folders) / sizeof(folders[0])) {
        folders[folderCount].csidl = csidl;
        snprintf(folders[folderCount++].path, sizeof(folders[0].path), "%s", path);
    }
}

// E_FAIL: what the shell answers for a folder that does not exist (seen under Wine).
constexpr PlatError kShellFail = 0x80004005;

PlatError PlatSpecialFolder(int csidl, char* buffer) {
    // Emptied first so a failed lookup leaves an empty string.
    buffer[0] = '\0';
    for (size_t i = 0; i < folderCount; ++i) {
        if (folders[i].csidl == csidl) {
            // Copies the whole 260-byte field, so buffer must hold at least that many bytes.
            memcpy(buffer, folders[i].path, sizeof(folders[i].path));
            return 0;
        }
    }
    return kShellFail;
}

void PlatFakeShellClear() {
    linkCount = 0;
    startCount = 0;
    failLinks = false;
}

void PlatFakeFailShellLinks(bool fail) { failLinks = fail; }

PlatError PlatSaveShellLink(const char* linkFile, const char* target, const char* workingDir, const char* arguments) {
    const PlatError kFail = kShellFail;
    // A requested failure and a full table of 32 links both answer kShellFail, and nothing is
    // recorded.
    if (failLinks || linkCount == sizeof(links) / sizeof(links[0])) return kFail;
    Link& l = links[linkCount++];
    snprintf(l.linkFile, sizeof(l.linkFile), "%s", linkFile);
    snprintf(l.target, sizeof(l.target), "%s", target);
    snprintf(l.workingDir, sizeof(l.workingDir), "%s", workingDir);
    snprintf(l.arguments, sizeof(l.arguments), "%s", arguments ? arguments : "");
    l.hasArguments = arguments != nullptr;
    return 0;
}

size_t PlatFakeLinkCount() { return linkCount; }

// index must be below PlatFakeLinkCount(); the pointers refer to the stored fields and stay valid
// until the slot is reused after PlatFakeShellClear.
PlatFakeLink PlatFakeLinkAt(size_t index) {
    const Link& l = links[index];
    return {l.linkFile, l.target, l.workingDir, l.hasArguments ? l.arguments : nullptr};
}

// The first argument is not used.
PlatError PlatStartHidden(void*, const char* file, const char* parameters, const char* directory) {
    const PlatError kOutOfMemory = 8;
    if (startCount == sizeof(starts) / sizeof(starts[0])) return kOutOfMemory;
    // Null parameters or directory leave an empty field: ("a.exe", nullptr, "C:\d") records
    // "a.exe||C:\d"; after 16 starts the call fails with 8.
    snprintf(starts[startCount++], sizeof(starts[0]), "%s|%s|%s", file, parameters ? parameters : "",
             directory ? directory : "");
    return 0;
}

size_t PlatFakeStartCount() { return startCount; }
const char* PlatFakeStartAt(size_t index) { return starts[index]; }
