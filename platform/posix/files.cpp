// Files through POSIX: "\" becomes "/", searches use opendir + fnmatch.
#include <dirent.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/platform.h"
#include "platform/posix/fake_hooks.h"

// Copies at most size - 1 characters and always terminates; "C:\a\b" becomes "C:/a/b", the drive
// prefix left as it is.
static void ToPosix(const char* in, char* out, size_t size) {
    size_t i = 0;
    for (; in[i] && i + 1 < size; ++i) out[i] = in[i] == '\\' ? '/' : in[i];
    out[i] = '\0';
}

// Reads errno, so it must run right after the failing call; any errno not listed becomes 31.
static PlatError ErrorFromErrno() {
    switch (errno) {
        case ENOENT: return kErrFileNotFound;
        case ENOTDIR: return kErrPathNotFound;
        case EACCES: case EPERM: return kErrAccessDenied;
        case EEXIST: return kErrAlreadyExists;
        case ENOSPC: case EDQUOT: return kErrDiskFull;
        default: return 31;
    }
}

// Windows tells a missing file in an existing folder (2) from a missing folder (3).
static PlatError ErrorFor(const char* path) {
    // Only ENOENT needs the parent check; path must already be in POSIX form, since only '/' is
    // looked for.
    if (errno != ENOENT) return ErrorFromErrno();
    char parent[4096];
    snprintf(parent, sizeof(parent), "%s", path);
    char* slash = strrchr(parent, '/');
    if (!slash) return kErrFileNotFound;
    *slash = '\0';
    struct stat st;
    // No slash or an empty parent ("/x") counts as an existing folder; "/tmp/none/x" with
    // /tmp/none missing gives kErrPathNotFound, "/tmp/x" gives kErrFileNotFound.
    return !*parent || (stat(parent, &st) == 0 && S_ISDIR(st.st_mode)) ? kErrFileNotFound : kErrPathNotFound;
}

// Writes "Error " and the decimal code; the result is the length written, or size - 1 when the
// text was cut.
size_t PlatErrorText(PlatError code, char* buffer, size_t size) {
    int n = snprintf(buffer, size, "Error %u", code);
    return n < 0 ? 0 : static_cast<size_t>(n) < size ? static_cast<size_t>(n) : size - 1;
}

static uint32_t AttributesOf(const char* name, const struct stat& st) {
    // Every non-directory is reported as archive; read-only means the owner lacks write
    // permission.
    uint32_t attr = S_ISDIR(st.st_mode) ? kAttrDirectory : kAttrArchive;
    if (!(st.st_mode & S_IWUSR)) attr |= kAttrReadOnly;
    // Names beginning with "." other than "." and ".." are hidden.
    if (name[0] == '.' && strcmp(name, ".") != 0 && strcmp(name, "..") != 0) attr |= kAttrHidden;
    // POSIX has no system attribute; the sticky bit, which means nothing on a
    // plain file, stands in for it (PlatFakeMakeSystem).
    if (S_ISREG(st.st_mode) && (st.st_mode & S_ISVTX)) attr |= kAttrSystem;
    return attr;
}

bool PlatFakeMakeSystem(const char* name) {
    char path[4096];
    ToPosix(name, path, sizeof(path));
    struct stat st;
    // Keeps the permission bits (07777) and adds the sticky bit, for a plain file only; false when
    // it is missing, a directory, or chmod fails.
    return stat(path, &st) == 0 && S_ISREG(st.st_mode) && chmod(path, (st.st_mode & 07777) | S_ISVTX) == 0;
}

// Packs local time with the DOS date (years from 1980, month, day) in the high 16 bits and the
// time in the low 16; seconds are halved, so 03:04:06 gives (3 << 11) | (4 << 5) | 3 = 0x1883 and
// an odd second is rounded down.
static int32_t DosDateTime(time_t t) {
    struct tm tm;
    localtime_r(&t, &tm);
    uint32_t date = ((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday;
    uint32_t tod = (tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2);
    return static_cast<int32_t>((date << 16) | tod);
}

// The state behind a PlatSearch: the open folder, its path, and the mask each name is matched
// against.
struct Search {
    DIR* dir;
    char folder[4096];
    char mask[260];
};

static bool shortNames = false;

void PlatFakeShortNames(bool on) { shortNames = on; }

// The match a short name "BASE~1.EXT" gives a longer extension beginning with EXT.
static bool MatchesShortName(const char* mask, const char* name) {
    // Only a mask whose last extension is exactly three plain letters qualifies, and the name's
    // extension must be longer and begin with them.
    const char* maskDot = strrchr(mask, '.');
    const char* nameDot = strrchr(name, '.');
    if (!shortNames || !maskDot || !nameDot || strlen(maskDot) != 4 || strlen(nameDot) <= 4 ||
        strpbrk(maskDot, "*?") || strncasecmp(maskDot, nameDot, 4) != 0)
        return false;
    char longer[264];
    // The extended mask adds "*" after the extension: "a*.txt" becomes "a*.txt*", which matches
    // "abc.txt2" but not "b.txt2".
    snprintf(longer, sizeof longer, "%s*", mask);
    return fnmatch(longer, name, FNM_CASEFOLD) == 0;
}

static PlatError ReadMatch(Search* s, PlatFindData* data) {
    // Returns the next entry matching the mask without case; "." and ".." come back too when the
    // mask matches them.
    while (dirent* e = readdir(s->dir)) {
        if (fnmatch(s->mask, e->d_name, FNM_CASEFOLD) != 0 && !MatchesShortName(s->mask, e->d_name)) continue;
        char full[4096 + 260];
        snprintf(full, sizeof(full), "%s/%s", s->folder, e->d_name);
        struct stat st;
        // stat follows links, so an entry it cannot resolve is skipped rather than ending the
        // search.
        if (stat(full, &st) != 0) continue;
        data->attributes = AttributesOf(e->d_name, st);
        data->sizeLow = static_cast<uint32_t>(st.st_size);
        // The 64-bit size split into the two halves the find data holds.
        data->sizeHigh = static_cast<uint32_t>(static_cast<uint64_t>(st.st_size) >> 32);
        data->dosDateTime = DosDateTime(st.st_mtime);
        snprintf(data->name, sizeof(data->name), "%s", e->d_name);
        return 0;
    }
    return kErrNoMoreFiles;
}

static PlatError failSearches = 0;

void PlatFakeFailSearches(PlatError code) { failSearches = code; }

PlatError PlatFindFirst(const char* pattern, PlatSearch* search, PlatFindData* data) {
    *search = nullptr;
    // The search is already null here, so a failure leaves nothing to close.
    if (failSearches) return failSearches;
    Search* s = static_cast<Search*>(calloc(1, sizeof(Search)));
    // Splits at the last '/': "C:\d\*.txt" gives folder "C:/d" and mask "*.txt"; no slash means
    // the current folder, a leading one the root.
    ToPosix(pattern, s->folder, sizeof(s->folder));
    char* slash = strrchr(s->folder, '/');
    const char* mask = slash ? slash + 1 : s->folder;
    // Windows lets "*.*" match names without a dot too.
    snprintf(s->mask, sizeof(s->mask), "%s", strcmp(mask, "*.*") == 0 ? "*" : mask);
    if (!slash) strcpy(s->folder, ".");
    else if (slash == s->folder) strcpy(s->folder, "/");
    else *slash = '\0';
    s->dir = opendir(s->folder);
    if (!s->dir) {
        // A missing folder anywhere in the path is reported as a missing path.
        PlatError code = errno == ENOENT || errno == ENOTDIR ? kErrPathNotFound : ErrorFromErrno();
        free(s);
        return code;
    }
    // A folder with no match answers kErrFileNotFound, not kErrNoMoreFiles, and the search is
    // released.
    if (ReadMatch(s, data) != 0) {
        closedir(s->dir);
        free(s);
        return kErrFileNotFound;
    }
    *search = s;
    return 0;
}

// At the end of the folder it answers kErrNoMoreFiles; the search stays open until PlatFindClose.
PlatError PlatFindNext(PlatSearch search, PlatFindData* data) { return ReadMatch(static_cast<Search*>(search), data); }

// Takes only a search that PlatFindFirst returned with 0.
void PlatFindClose(PlatSearch search) {
    Search* s = static_cast<Search*>(search);
    closedir(s->dir);
    free(s);
}

PlatError PlatGetFileAttributes(const char* name, uint32_t* attributes) {
    char path[4096];
    ToPosix(name, path, sizeof(path));
    struct stat st;
    *attributes = kInvalidAttributes;
    // An empty name answers kErrPathNotFound with attributes left at kInvalidAttributes.
    if (!*path) return kErrPathNotFound;
    if (stat(path, &st) != 0) return ErrorFor(path);
    // Hidden is judged by the last path component; with a trailing '/' there is none, and the
    // whole path is used.
    const char* base = strrchr(path, '/');
    *attributes = AttributesOf(base && base[1] ? base + 1 : path, st);
    return 0;
}

PlatError PlatCreateDirectory(const char* name) {
    char path[4096];
    ToPosix(name, path, sizeof(path));
    // The 0777 mode is narrowed by the process umask.
    if (mkdir(path, 0777) == 0) return 0;
    // A missing parent: what Windows names a missing path.
    return errno == ENOENT ? kErrPathNotFound : ErrorFromErrno();
}

// The size argument is not used.
PlatError PlatCopyNewFile(const char* from, const char* to, uint64_t, PlatCopyProgress progress, void* context) {
    char src[4096], dst[4096];
    ToPosix(from, src, sizeof(src));
    ToPosix(to, dst, sizeof(dst));
    // "x": never over a file that is there; made before the source is opened,
    // as the Windows call does, so that an existing file answers first.
    FILE* out = fopen(dst, "wbx");
    // An existing destination answers kErrFileExists; other failures are judged by ErrorFor.
    if (!out) return errno == EEXIST ? kErrFileExists : ErrorFor(dst);
    FILE* in = fopen(src, "rb");
    if (!in) {
        PlatError code = ErrorFor(src);
        fclose(out);
        // The empty destination made above is removed when the source cannot be opened.
        unlink(dst);
        return code;
    }
    char buf[65536];
    PlatError code = 0;
    uint64_t copied = 0;
    for (size_t n; code == 0 && (n = fread(buf, 1, sizeof(buf), in)) > 0;) {
        // Flushing each chunk makes a full disk fail here rather than at fclose; progress gets the
        // running total, so 100000 bytes report 65536 and then 100000.
        if (fwrite(buf, 1, n, out) != n || fflush(out) != 0) code = ErrorFromErrno();
        copied += n;
        if (code == 0 && progress) progress(copied, context);
    }
    if (code == 0 && ferror(in)) code = 30;  // read fault
    fclose(in);
    if (fclose(out) != 0 && code == 0) code = ErrorFromErrno();
    // Any failure removes the partial copy.
    if (code != 0) unlink(dst);
    return code;
}

PlatError PlatMoveReplace(const char* from, const char* to) {
    char src[4096], dst[4096];
    ToPosix(from, src, sizeof(src));
    ToPosix(to, dst, sizeof(dst));
    // rename replaces an existing destination; a failure is judged against the source path.
    return rename(src, dst) == 0 ? 0 : ErrorFor(src);
}

// unlink asks nothing of the file's own permissions.
PlatError PlatDeleteOwnFile(const char* name) { return PlatDeleteFile(name); }

// The held name in POSIX form; empty when none is held.
static char heldOpen[4096];

void PlatFakeHoldOpen(const char* name) {
    heldOpen[0] = '\0';
    if (name) ToPosix(name, heldOpen, sizeof(heldOpen));
}

PlatError PlatDeleteFile(const char* name) {
    char path[4096];
    ToPosix(name, path, sizeof(path));
    // Compared exactly and with case after conversion, so the name must match as the code under
    // test passes it.
    if (heldOpen[0] && strcmp(path, heldOpen) == 0) return 32;
    return unlink(path) == 0 ? 0 : ErrorFor(path);
}


PlatError PlatCurrentDirectory(char* buffer, size_t size) {
    if (getcwd(buffer, size)) return 0;
    // ERANGE means the folder does not fit; the buffer is then emptied when it has room for one
    // byte.
    PlatError code = errno == ERANGE ? kErrInsufficientBuffer : ErrorFromErrno();
    if (size) buffer[0] = '\0';
    return code;
}

// Needs room for the terminator: "C:\windows" (10 characters) fails in 10 bytes and fits in 11.
static PlatError CopyFolder(const char* folder, char* buffer, size_t size) {
    size_t n = strlen(folder);
    if (n >= size) {
        if (size) buffer[0] = '\0';
        return kErrInsufficientBuffer;
    }
    memcpy(buffer, folder, n + 1);
    return 0;
}

// Wine's answers, so that logic built on them reads the same natively.
PlatError PlatWindowsDirectory(char* buffer, size_t size) { return CopyFolder("C:\\windows", buffer, size); }
PlatError PlatSystemDirectory(char* buffer, size_t size) { return CopyFolder("C:\\windows\\system32", buffer, size); }

static PlatError OpenFile(const char* name, const char* mode, PlatFile* file) {
    char path[4096];
    ToPosix(name, path, sizeof(path));
    // file is set even on failure, to null then.
    FILE* f = fopen(path, mode);
    *file = f;
    return f ? 0 : ErrorFor(path);
}

PlatError PlatOpenRead(const char* name, PlatFile* file) { return OpenFile(name, "rb", file); }
// Creating truncates an existing file; appending creates a missing one.
PlatError PlatCreateWrite(const char* name, PlatFile* file) { return OpenFile(name, "wb", file); }
PlatError PlatOpenAppend(const char* name, PlatFile* file) { return OpenFile(name, "ab", file); }

PlatError PlatRead(PlatFile file, void* buffer, size_t size, size_t* got) {
    FILE* f = static_cast<FILE*>(file);
    *got = fread(buffer, 1, size, f);
    return ferror(f) ? ErrorFromErrno() : 0;
}
PlatError PlatWrite(PlatFile file, const void* buffer, size_t size) {
    return fwrite(buffer, 1, size, static_cast<FILE*>(file)) == size ? 0 : ErrorFromErrno();
}
PlatError PlatSeek(PlatFile file, uint32_t offset) {
    // The offset counts from the start of the file and is limited to 32 bits.
    return fseek(static_cast<FILE*>(file), offset, SEEK_SET) == 0 ? 0 : ErrorFromErrno();
}
void PlatClose(PlatFile file) {
    // A null file is ignored.
    if (file) fclose(static_cast<FILE*>(file));
}

PlatError PlatCreateNew(const char* name, PlatFile* file) {
    PlatError code = OpenFile(name, "wbx", file);
    // The exclusive open fails with kErrAlreadyExists, turned into kErrFileExists, the code
    // PlatCopyNewFile also gives.
    return code == kErrAlreadyExists ? kErrFileExists : code;
}

PlatError PlatSetWriteTime(PlatFile file, uint64_t fileTime) {
    FILE* f = static_cast<FILE*>(file);
    // 100 ns since 1601 to seconds and nanoseconds since 1970.
    constexpr uint64_t kEpochDifference = 116444736000000000ull;
    // Flushing first keeps buffered data from being written after the time is set, which would
    // move it again; times before 1970 are refused.
    if (fileTime < kEpochDifference || fflush(f) != 0) return 87;  // ERROR_INVALID_PARAMETER
    uint64_t since1970 = fileTime - kEpochDifference;
    struct timespec times[2];
    // The access time is left as it is.
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    // Units of 100 ns: 15 gives 0 seconds and 1500 ns.
    times[1].tv_sec = static_cast<time_t>(since1970 / 10000000);
    times[1].tv_nsec = static_cast<long>(since1970 % 10000000) * 100;
    return futimens(fileno(f), times) == 0 ? 0 : ErrorFromErrno();
}

uint32_t PlatLocalDosTime(uint64_t fileTime) {
    constexpr uint64_t kEpochDifference = 116444736000000000ull;
    // Times before 1970 give 0.
    if (fileTime < kEpochDifference) return 0;
    return static_cast<uint32_t>(DosDateTime(static_cast<time_t>((fileTime - kEpochDifference) / 10000000)));
}

// Read-only and system (the sticky bit) have POSIX stand-ins; hidden is the
// name's own business here.
PlatError PlatSetFileAttributes(const char* name, uint32_t attributes) {
    char path[4096];
    ToPosix(name, path, sizeof(path));
    struct stat st;
    if (stat(path, &st) != 0) return ErrorFor(path);
    mode_t mode = st.st_mode & 07777;
    // Read-only removes every write bit; clearing it restores only the owner's, so 0644 goes to
    // 0444 and back to 0644.
    mode = attributes & kAttrReadOnly ? mode & ~0222 : mode | S_IWUSR;
    // The sticky bit follows the system attribute; hidden and archive are not stored.
    mode = attributes & kAttrSystem ? mode | S_ISVTX : mode & ~S_ISVTX;
    return chmod(path, mode) == 0 ? 0 : ErrorFromErrno();
}

// The inverse of DosDateTime: the local calendar time back to the instant, then as UTC.
uint32_t PlatUtcDosTime(uint32_t localDosTime) {
    struct tm tm = {};
    tm.tm_year = static_cast<int>(localDosTime >> 25) + 80;
    tm.tm_mon = static_cast<int>((localDosTime >> 21) & 15) - 1;
    tm.tm_mday = static_cast<int>((localDosTime >> 16) & 31);
    tm.tm_hour = static_cast<int>((localDosTime >> 11) & 31);
    tm.tm_min = static_cast<int>((localDosTime >> 5) & 63);
    tm.tm_sec = static_cast<int>(localDosTime & 31) * 2;
    // -1 lets mktime decide whether daylight saving applied at that local time.
    tm.tm_isdst = -1;
    time_t t = mktime(&tm);
    struct tm utc;
    // 0 when the time cannot be converted or falls before 1980 in UTC.
    if (t == static_cast<time_t>(-1) || !gmtime_r(&t, &utc) || utc.tm_year < 80) return 0;
    // Repacked as in DosDateTime: in a zone two hours ahead of UTC, 03:04:06 becomes 01:04:06, (1
    // << 11) | (4 << 5) | 3 = 0x0883.
    uint32_t date = ((utc.tm_year - 80) << 9) | ((utc.tm_mon + 1) << 5) | utc.tm_mday;
    uint32_t tod = (utc.tm_hour << 11) | (utc.tm_min << 5) | (utc.tm_sec / 2);
    return (date << 16) | tod;
}
