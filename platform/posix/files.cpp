// Files through POSIX: "\" becomes "/", searches use opendir + fnmatch.
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/platform.h"

static thread_local uint32_t lastError = 0;

static void ToPosix(const char* in, char* out, size_t size) {
    size_t i = 0;
    for (; in[i] && i + 1 < size; ++i) out[i] = in[i] == '\\' ? '/' : in[i];
    out[i] = '\0';
}

static uint32_t ErrorFromErrno() {
    switch (errno) {
        case ENOENT: return kErrFileNotFound;
        case ENOTDIR: return kErrPathNotFound;
        case EACCES: case EPERM: return 5;
        case EEXIST: return 183;
        default: return 31;
    }
}

uint32_t PlatLastError() { return lastError; }

size_t PlatErrorText(uint32_t code, char* buffer, size_t size) {
    int n = snprintf(buffer, size, "Error %u", code);
    return n < 0 ? 0 : static_cast<size_t>(n) < size ? static_cast<size_t>(n) : size - 1;
}

static uint32_t AttributesOf(const char* name, const struct stat& st) {
    uint32_t attr = S_ISDIR(st.st_mode) ? kAttrDirectory : kAttrArchive;
    if (!(st.st_mode & S_IWUSR)) attr |= kAttrReadOnly;
    if (name[0] == '.' && strcmp(name, ".") != 0 && strcmp(name, "..") != 0) attr |= kAttrHidden;
    return attr;
}

static int32_t DosDateTime(time_t t) {
    struct tm tm;
    localtime_r(&t, &tm);
    uint32_t date = ((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday;
    uint32_t tod = (tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2);
    return static_cast<int32_t>((date << 16) | tod);
}

struct Search {
    DIR* dir;
    char folder[4096];
    char mask[260];
};

static bool ReadMatch(Search* s, PlatFindData* data) {
    while (dirent* e = readdir(s->dir)) {
        if (fnmatch(s->mask, e->d_name, FNM_CASEFOLD) != 0) continue;
        char full[4096 + 260];
        snprintf(full, sizeof(full), "%s/%s", s->folder, e->d_name);
        struct stat st;
        if (stat(full, &st) != 0) continue;
        data->attributes = AttributesOf(e->d_name, st);
        data->sizeLow = static_cast<uint32_t>(st.st_size);
        data->sizeHigh = static_cast<uint32_t>(static_cast<uint64_t>(st.st_size) >> 32);
        data->dosDateTime = DosDateTime(st.st_mtime);
        snprintf(data->name, sizeof(data->name), "%s", e->d_name);
        return true;
    }
    lastError = kErrNoMoreFiles;
    return false;
}

PlatSearch PlatFindFirst(const char* pattern, PlatFindData* data) {
    Search* s = static_cast<Search*>(calloc(1, sizeof(Search)));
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
        lastError = errno == ENOENT || errno == ENOTDIR ? kErrPathNotFound : ErrorFromErrno();
        free(s);
        return nullptr;
    }
    if (!ReadMatch(s, data)) {
        closedir(s->dir);
        free(s);
        lastError = kErrFileNotFound;
        return nullptr;
    }
    return s;
}

bool PlatFindNext(PlatSearch search, PlatFindData* data) { return ReadMatch(static_cast<Search*>(search), data); }

void PlatFindClose(PlatSearch search) {
    Search* s = static_cast<Search*>(search);
    closedir(s->dir);
    free(s);
}

uint32_t PlatGetFileAttributes(const char* name) {
    char path[4096];
    ToPosix(name, path, sizeof(path));
    struct stat st;
    if (!*path || stat(path, &st) != 0) {
        lastError = ErrorFromErrno();
        return kInvalidAttributes;
    }
    const char* base = strrchr(path, '/');
    return AttributesOf(base && base[1] ? base + 1 : path, st);
}

bool PlatCreateDirectory(const char* name) {
    char path[4096];
    ToPosix(name, path, sizeof(path));
    if (mkdir(path, 0777) == 0) return true;
    lastError = ErrorFromErrno();
    return false;
}

bool PlatCopyFile(const char* from, const char* to, bool failIfExists) {
    char src[4096], dst[4096];
    ToPosix(from, src, sizeof(src));
    ToPosix(to, dst, sizeof(dst));
    FILE* in = fopen(src, "rb");
    if (!in) {
        lastError = ErrorFromErrno();
        return false;
    }
    FILE* out = nullptr;
    if (failIfExists && access(dst, F_OK) == 0) errno = EEXIST;
    else out = fopen(dst, "wb");
    if (!out) {
        lastError = ErrorFromErrno();
        fclose(in);
        return false;
    }
    char buf[65536];
    bool ok = true;
    for (size_t n; (n = fread(buf, 1, sizeof(buf), in)) > 0;)
        if (fwrite(buf, 1, n, out) != n) ok = false;
    if (ferror(in)) ok = false;
    fclose(in);
    if (fclose(out) != 0) ok = false;
    if (!ok) lastError = 29;  // write fault
    return ok;
}

bool PlatDeleteFile(const char* name) {
    char path[4096];
    ToPosix(name, path, sizeof(path));
    if (unlink(path) == 0) return true;
    lastError = ErrorFromErrno();
    return false;
}

size_t PlatCurrentDirectory(char* buffer, size_t size) {
    if (!getcwd(buffer, size)) {
        if (size) buffer[0] = '\0';
        return 0;
    }
    return strlen(buffer);
}

static size_t CopyFolder(const char* folder, char* buffer, size_t size) {
    size_t n = strlen(folder);
    if (n >= size) {
        if (size) buffer[0] = '\0';
        return 0;
    }
    memcpy(buffer, folder, n + 1);
    return n;
}

// Wine's answers, so that logic built on them reads the same natively.
size_t PlatWindowsDirectory(char* buffer, size_t size) { return CopyFolder("C:\\windows", buffer, size); }
size_t PlatSystemDirectory(char* buffer, size_t size) { return CopyFolder("C:\\windows\\system32", buffer, size); }

static PlatFile OpenFile(const char* name, const char* mode) {
    char path[4096];
    ToPosix(name, path, sizeof(path));
    FILE* f = fopen(path, mode);
    if (!f) lastError = ErrorFromErrno();
    return f;
}

PlatFile PlatOpenRead(const char* name) { return OpenFile(name, "rb"); }
PlatFile PlatCreateWrite(const char* name) { return OpenFile(name, "wb"); }
PlatFile PlatOpenAppend(const char* name) { return OpenFile(name, "ab"); }

size_t PlatRead(PlatFile file, void* buffer, size_t size) { return fread(buffer, 1, size, static_cast<FILE*>(file)); }
size_t PlatWrite(PlatFile file, const void* buffer, size_t size) {
    return fwrite(buffer, 1, size, static_cast<FILE*>(file));
}
bool PlatSeek(PlatFile file, uint32_t offset) { return fseek(static_cast<FILE*>(file), offset, SEEK_SET) == 0; }
void PlatClose(PlatFile file) {
    if (file) fclose(static_cast<FILE*>(file));
}
