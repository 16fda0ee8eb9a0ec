// The stand-in's private folder: the owner's permissions only.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"

namespace {
// Copies name into path with each backslash turned into a slash, and stops one short of size so
// the terminator always fits; a longer name is cut, e.g. with size 4 "ab\cd" becomes "ab/".
void ToSlashes(const char* name, char* path, size_t size) {
    size_t i = 0;
    for (; name[i] && i + 1 < size; ++i) path[i] = name[i] == '\\' ? '/' : name[i];
    path[i] = '\0';
}
}  // namespace

PlatError PlatCreatePrivateFolder(const char* name) {
    char path[4096];
    ToSlashes(name, path, sizeof path);
    // Mode 0700 gives read, write and search to the owner alone, before the umask applies; only
    // EEXIST and ENOENT get their own codes, and every other errno reads as access denied.
    if (mkdir(path, 0700) == 0) return 0;
    return errno == EEXIST ? kErrAlreadyExists : errno == ENOENT ? kErrPathNotFound : kErrAccessDenied;
}

PlatError PlatRandomBytes(void* buffer, size_t size) {
    int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return kErrAccessDenied;
    size_t done = 0;
    // A read may return fewer bytes than asked, so the loop continues until size is filled; a zero
    // or error return ends it, and the short count then reports failure.
    while (done < size) {
        ssize_t n = read(fd, static_cast<char*>(buffer) + done, size - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    close(fd);
    return done == size ? 0 : kErrAccessDenied;
}
