// In-memory INI files, with the platform's rules for erasing sections and keys.
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "platform/posix/fake_hooks.h"

namespace {
// One key's value in one section of one file; longer strings are cut to the field sizes when
// stored.
struct Entry {
    char file[260], section[64], key[64], value[1024];
};
Entry entries[64];
size_t entryCount = 0;
bool failWrites = false;

bool Matches(const Entry& e, const char* file, const char* section) {
    return strcasecmp(e.file, file) == 0 && strcasecmp(e.section, section) == 0;
}

// Moves the last entry into slot i, so entry order is not kept.
void Remove(size_t i) { entries[i] = entries[--entryCount]; }
}  // namespace

void PlatFakeProfileClear() {
    entryCount = 0;
    failWrites = false;
}

void PlatFakeFailProfileWrites(bool fail) { failWrites = fail; }

size_t PlatProfileRead(const char* section, const char* key, const char* def, char* buffer, size_t size,
                       const char* file) {
    // A key is stored at most once because writes remove the old entry first; a null def reads as
    // empty.
    const char* found = def ? def : "";
    for (size_t i = 0; i < entryCount; ++i)
        if (Matches(entries[i], file, section) && strcasecmp(entries[i].key, key) == 0) found = entries[i].value;
    // With no room nothing is written, not even a terminator.
    if (size == 0) return 0;
    snprintf(buffer, size, "%s", found);
    // The length after any truncation to size - 1 characters.
    return strlen(buffer);
}

PlatError PlatProfileWrite(const char* section, const char* key, const char* value, const char* file) {
    const PlatError kAccessDenied = 5, kOutOfMemory = 14;
    if (failWrites) return kAccessDenied;
    // Walks backwards because Remove moves the last entry into slot i, which has then already been
    // checked; a null key erases the whole section.
    for (size_t i = entryCount; i-- > 0;)
        if (Matches(entries[i], file, section) && (!key || strcasecmp(entries[i].key, key) == 0)) Remove(i);
    // A null value only erases the key; a full table of 64 entries fails with kOutOfMemory.
    if (!key || !value) return 0;
    if (entryCount == sizeof(entries) / sizeof(entries[0])) return kOutOfMemory;
    Entry& e = entries[entryCount++];
    snprintf(e.file, sizeof(e.file), "%s", file);
    snprintf(e.section, sizeof(e.section), "%s", section);
    snprintf(e.key, sizeof(e.key), "%s", key);
    snprintf(e.value, sizeof(e.value), "%s", value);
    return 0;
}
