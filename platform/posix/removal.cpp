// Folder removal is real; deletions at the next start and waited-for program
// runs are only recorded, for the tests to read back.
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/posix/fake_hooks.h"

namespace {
// Up to 16 requests of each kind are kept, and snprintf caps each entry at 1023 characters.
char restarts[16][1024];
size_t restartCount = 0;
char runs[16][1024];
size_t runCount = 0;
}  // namespace

uint32_t PlatRemoveDirectory(const char* name) {
    char path[4096];
    size_t i = 0;
    for (; name[i] && i + 1 < sizeof path; ++i) path[i] = name[i] == '\\' ? '/' : name[i];
    path[i] = '\0';
    if (rmdir(path) == 0) return 0;
    switch (errno) {
    case ENOTEMPTY:
    // rmdir can report a folder that is not empty with either errno.
    case EEXIST: return 145;  // ERROR_DIR_NOT_EMPTY
    case ENOENT: return kErrFileNotFound;
    case ENOTDIR: return 267;  // ERROR_DIRECTORY
    case EBUSY: return kErrSharingViolation;
    default: return 5;
    }
}

uint32_t PlatDeleteAtRestart(const char* name) {
    // Once all 16 slots are used, the request is refused with 8 and not recorded;
    // PlatFakeRemovalClear frees the slots again.
    if (restartCount == sizeof restarts / sizeof restarts[0]) return 8;  // not enough memory
    snprintf(restarts[restartCount++], sizeof restarts[0], "%s", name);
    return 0;
}

uint32_t PlatRunAndWait(const char* file, const char* parameters, const char* directory) {
    // A run past the 16th is dropped without notice and still returns 0; each entry reads
    // "file|parameters|directory", with null parts left empty.
    if (runCount < sizeof runs / sizeof runs[0])
        snprintf(runs[runCount++], sizeof runs[0], "%s|%s|%s", file, parameters ? parameters : "",
                 directory ? directory : "");
    return 0;
}

// Only the counts are reset; the old strings stay in the arrays, beyond the counts.
void PlatFakeRemovalClear() {
    restartCount = 0;
    runCount = 0;
}
size_t PlatFakeRestartCount() { return restartCount; }
// index must stay below PlatFakeRestartCount(), and PlatFakeRunAt's below PlatFakeRunCount(), for
// the entry to be one recorded since the last clear.
const char* PlatFakeRestartAt(size_t index) { return restarts[index]; }
size_t PlatFakeRunCount() { return runCount; }
const char* PlatFakeRunAt(size_t index) { return runs[index]; }
