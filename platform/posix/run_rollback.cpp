// The stand-in's calls for runs that can be rolled back: real files, a
// pending replacement recorded like a deletion at the next start, and the
// Retry/Cancel answers a test gives in advance.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/posix/fake_hooks.h"

namespace {
void ToPosixPath(const char* name, char* path, size_t size) {
    size_t i = 0;
    for (; name[i] && i + 1 < size; ++i) path[i] = name[i] == '\\' ? '/' : name[i];
    path[i] = '\0';
}
// held is the one path, in slash form, that PlatMoveNoReplace and PlatProbeReplace refuse with a
// sharing violation, and it is empty when nothing is held; retries, questions and lastQuestion
// script and log PlatAskRetry.
char held[4096];
int retries = 0;
size_t questions = 0;
char lastQuestion[2048];
}  // namespace

PlatError PlatFlushFile(PlatFile file) {
    FILE* f = static_cast<FILE*>(file);
    // Both steps are needed: fflush hands the stdio buffer to the kernel, and fsync pushes it to
    // the disk; file must be a FILE*, such as PlatOpenToMove gives.
    return fflush(f) == 0 && fsync(fileno(f)) == 0 ? 0 : 5;
}

// link and unlink never replace, as MoveFileEx without its flag does not.
PlatError PlatMoveNoReplace(const char* from, const char* to) {
    char src[4096], dst[4096];
    ToPosixPath(from, src, sizeof src);
    ToPosixPath(to, dst, sizeof dst);
    // The match is exact on the converted text, so the same file spelled another way, e.g. with
    // "./", is not held.
    if (held[0] && strcmp(src, held) == 0) return kErrSharingViolation;
    // link fails with EEXIST when dst exists, so a target is never overwritten; the old name is
    // removed only after the new one exists, and unlink's result is not checked.
    if (link(src, dst) != 0) return errno == EEXIST ? kErrAlreadyExists : errno == ENOENT ? kErrFileNotFound : 5;
    unlink(src);
    return 0;
}

void PlatFakeHoldAgainstReplace(const char* name) {
    // Cleared first, so that a null name releases the hold.
    held[0] = '\0';
    if (name) ToPosixPath(name, held, sizeof held);
}

PlatError PlatProbeReplace(const char* name, PlatFileId* id) {
    char path[4096];
    ToPosixPath(name, path, sizeof path);
    if (held[0] && strcmp(path, held) == 0) return kErrSharingViolation;
    struct stat st;
    // id is written only on success, as the device number narrowed to 32 bits and the inode
    // number.
    if (stat(path, &st) != 0) return errno == ENOENT ? kErrFileNotFound : kErrPathNotFound;
    id->volume = static_cast<uint32_t>(st.st_dev);
    id->index = st.st_ino;
    return 0;
}

// The stand-in of a move through the handle: the name the descriptor has now.
PlatError PlatOpenToMove(const char* name, PlatFile* file, PlatFileId* id) {
    char path[4096];
    ToPosixPath(name, path, sizeof path);
    *file = nullptr;
    struct stat st;
    // lstat, not stat, so that a symbolic link at the final name is refused instead of followed;
    // *file stays null on every failure.
    if (lstat(path, &st) != 0) return errno == ENOENT ? kErrFileNotFound : kErrPathNotFound;
    if (S_ISLNK(st.st_mode)) return kErrLinkOnTheWay;
    FILE* f = fopen(path, "rb");
    if (!f) return 5;
    id->volume = static_cast<uint32_t>(st.st_dev);
    id->index = st.st_ino;
    *file = f;
    return 0;
}

PlatError PlatMoveOpen(PlatFile file, const char* to) {
    char self[64], from[4096], dst[4096];
    // The current name comes from /proc/self/fd, so a file renamed after opening is moved from
    // where it now is; sizeof from - 1 leaves room for the terminator readlink omits.
    snprintf(self, sizeof self, "/proc/self/fd/%d", fileno(static_cast<FILE*>(file)));
    ssize_t n = readlink(self, from, sizeof from - 1);
    if (n <= 0) return 5;
    from[n] = '\0';
    ToPosixPath(to, dst, sizeof dst);
    return rename(from, dst) == 0 ? 0 : 5;
}

// Symbolic links stand in for junctions natively.
PlatError PlatNoLinkOnTheWay(const char* name) {
    char path[4096];
    ToPosixPath(name, path, sizeof path);
    // Starting past the first character skips a leading slash; each slash is cut in turn so that
    // lstat sees every parent, e.g. "/a/b/c" checks "/a" and then "/a/b", never the last name.
    for (char* slash = strchr(path + 1, '/'); slash; slash = strchr(slash + 1, '/')) {
        *slash = '\0';
        struct stat st;
        bool link = lstat(path, &st) == 0 && S_ISLNK(st.st_mode);
        *slash = '/';
        if (link) return kErrLinkOnTheWay;
    }
    return 0;
}

PlatError PlatReplaceAtRestart(const char* from, const char* to) {
    char both[2048];
    // Stored as "from>to" in PlatDeleteAtRestart's list, so it shares that list's 16-entry limit
    // and its refusal.
    snprintf(both, sizeof both, "%s>%s", from, to);
    return PlatDeleteAtRestart(both);
}

void PlatProgramsHolding(const char*, char* buffer, size_t size) {
    // Reports no programs: the buffer gets an empty string when size allows.
    if (size) buffer[0] = '\0';
}

// Also resets the question log, so that counts start from zero with each new script.
void PlatFakeAnswerRetry(int times) {
    retries = times;
    questions = 0;
    lastQuestion[0] = '\0';
}
size_t PlatFakeQuestionCount() { return questions; }
const char* PlatFakeLastQuestion() { return lastQuestion; }

// Each call logs "caption|text" and is counted; the first calls, as many as the script holds,
// answer Retry (true), and later ones Cancel, e.g. after PlatFakeAnswerRetry(2) the answers are
// true, true, false.
bool PlatAskRetry(const char* text, const char* caption, void*) {
    snprintf(lastQuestion, sizeof lastQuestion, "%s|%s", caption, text);
    ++questions;
    if (retries <= 0) return false;
    --retries;
    return true;
}
