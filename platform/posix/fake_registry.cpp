// In-memory registry: string values only (a DWORD as its decimal text), keys
// and names compared without case.
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "platform/posix/fake_hooks.h"

namespace {
// One named value; key and name are kept as given and compared without case.
struct Value {
    RegRoot root;
    bool view64;  // written in the 64-bit view of a 64-bit machine
    char key[260];
    char name[260];
    char data[2048];  // longer than the 999-byte read buffer, to test that limit
};
Value values[64];
size_t valueCount = 0;
PlatError failWrites = 0;
bool windows64 = false;
bool nativeView = false;

// A 32-bit machine has one view; the user's keys are one view on both.
bool InView64(RegRoot root) { return windows64 && nativeView && root == RegRoot::LocalMachine; }

// Matches root, view, key and name; the view compared is the current one, so a value written with
// the native view on is not found once it is off, and the other way round.
Value* FindValue(RegRoot root, const char* key, const char* name) {
    for (size_t i = 0; i < valueCount; ++i)
        if (values[i].root == root && values[i].view64 == InView64(root) && strcasecmp(values[i].key, key) == 0 && strcasecmp(values[i].name, name) == 0)
            return &values[i];
    return nullptr;
}
}  // namespace

void PlatFakeRegistryClear() {
    valueCount = 0;
    failWrites = 0;
    windows64 = false;
    nativeView = false;
}

void PlatFakeWindows64(bool on) { windows64 = on; }
bool PlatIs64BitWindows() { return windows64; }
// The flag is kept on a 32-bit machine too; InView64 ignores it until PlatFakeWindows64(true).
void PlatUseNativeView(bool on) { nativeView = on; }
bool PlatFakeNativeViewOn() { return windows64 && nativeView; }

void PlatFakeFailRegistryWrites(PlatError code) { failWrites = code; }

PlatError PlatRegQuery(RegRoot root, const char* key, const char* value, char* buffer, uint32_t size) {
    const PlatError kMoreData = 234;
    // A null value name means the key's unnamed value, stored under the empty name.
    const Value* v = FindValue(root, key, value ? value : "");
    if (!v) return kErrFileNotFound;
    // The size needed counts the terminator: "abc" needs 4, so a buffer of 3 gets kMoreData and is
    // left untouched.
    size_t n = strlen(v->data) + 1;
    if (n > size) return kMoreData;
    memcpy(buffer, v->data, n);
    return 0;
}

PlatError PlatRegSetString(RegRoot root, const char* key, const char* value, const char* data) {
    const PlatError kOutOfMemory = 14;
    // The code set by PlatFakeFailRegistryWrites is returned as is, before any lookup.
    if (failWrites) return failWrites;
    if (!value) value = "";
    Value* v = FindValue(root, key, value);
    if (!v) {
        if (valueCount == sizeof(values) / sizeof(values[0])) return kOutOfMemory;
        v = &values[valueCount++];
        v->root = root;
        // Each view gets its own entry: the same key and name set in both views of the machine's
        // keys give two values.
        v->view64 = InView64(root);
        snprintf(v->key, sizeof(v->key), "%s", key);
        snprintf(v->name, sizeof(v->name), "%s", value);
    }
    // The data and its terminator must fit in 2048 bytes.
    if (strlen(data) >= sizeof(v->data)) return kOutOfMemory;
    strcpy(v->data, data);
    return 0;
}

// Kept as its decimal text: the stand-in has no value types.
PlatError PlatRegSetDword(RegRoot root, const char* key, const char* value, uint32_t data) {
    // At most ten digits plus the terminator: 4294967295 fits.
    char text[16];
    snprintf(text, sizeof text, "%u", data);
    return PlatRegSetString(root, key, value, text);
}

uint32_t PlatRegDeleteKey(RegRoot root, const char* key) {
    size_t kept = 0;
    // Keeps every value not stored directly under this key in the current view, copying in place
    // so their order stays; values under longer keys below it remain.
    for (size_t i = 0; i < valueCount; ++i)
        if (!(values[i].root == root && values[i].view64 == InView64(root) && strcasecmp(values[i].key, key) == 0)) values[kept++] = values[i];
    bool found = kept != valueCount;
    valueCount = kept;
    // kErrFileNotFound when no value was removed, so a key holding nothing reads as missing.
    return found ? 0 : kErrFileNotFound;
}

// The distinct next pieces of the keys below key, in the order their first values were set.
PlatError PlatRegSubKey(RegRoot root, const char* key, uint32_t index, char* name) {
    size_t length = strlen(key);
    uint32_t found = 0;
    // Only root is compared, not the view, so pieces from both views are listed.
    for (size_t i = 0; i < valueCount; ++i) {
        const char* k = values[i].key;
        // k[length] must be '\' so that Software\AB is not taken as below Software\A.
        if (values[i].root != root || strncasecmp(k, key, length) != 0 || k[length] != '\\') continue;
        const char* child = k + length + 1;
        // The piece runs to the next '\' or the end: below Software\A, the key Software\A\B\C
        // gives B.
        size_t childLength = strcspn(child, "\\");
        bool earlier = false;
        // A piece an earlier value already gave is skipped; there too it must end at '\' or the
        // end, so B and BC stay apart. With values under A\B, A\B\C and A\D, index 0 is B, 1 is D,
        // and 2 answers kErrNoMoreItems.
        for (size_t j = 0; j < i && !earlier; ++j) {
            const char* other = values[j].key;
            earlier = values[j].root == root && strncasecmp(other, key, length) == 0 && other[length] == '\\' &&
                      strncasecmp(other + length + 1, child, childLength) == 0 &&
                      (other[length + 1 + childLength] == '\\' || other[length + 1 + childLength] == '\0');
        }
        if (earlier) continue;
        if (found++ == index) {
            // Writes at most kPlatPathBytes bytes, terminator included.
            snprintf(name, kPlatPathBytes, "%.*s", static_cast<int>(childLength), child);
            return 0;
        }
    }
    return kErrNoMoreItems;
}

// Moves the last value into the freed slot, which changes the order PlatRegSubKey lists pieces in.
PlatError PlatRegDeleteValue(RegRoot root, const char* key, const char* value) {
    Value* v = FindValue(root, key, value ? value : "");
    if (!v) return kErrFileNotFound;
    *v = values[--valueCount];
    return 0;
}

// A key exists only while some value is stored directly under it in the current view.
bool PlatRegKeyExists(RegRoot root, const char* key) {
    for (size_t i = 0; i < valueCount; ++i)
        if (values[i].root == root && values[i].view64 == InView64(root) && strcasecmp(values[i].key, key) == 0) return true;
    return false;
}

// Nothing to write out: every change is already in memory.
PlatError PlatRegFlush(RegRoot, const char*) { return 0; }
