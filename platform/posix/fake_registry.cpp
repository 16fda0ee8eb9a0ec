// In-memory registry: string values only, keys and names compared without case.
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "platform/posix/fake_hooks.h"

namespace {
struct Value {
    RegRoot root;
    char key[260];
    char name[260];
    char data[2048];  // longer than the 999-byte read buffer, to test that limit
};
Value values[64];
size_t valueCount = 0;

Value* FindValue(RegRoot root, const char* key, const char* name) {
    for (size_t i = 0; i < valueCount; ++i)
        if (values[i].root == root && strcasecmp(values[i].key, key) == 0 && strcasecmp(values[i].name, name) == 0)
            return &values[i];
    return nullptr;
}
}  // namespace

void PlatFakeRegistryClear() { valueCount = 0; }

bool PlatRegQuery(RegRoot root, const char* key, const char* value, char* buffer, uint32_t size) {
    const Value* v = FindValue(root, key, value ? value : "");
    if (!v) return false;
    size_t n = strlen(v->data) + 1;
    if (n > size) return false;
    memcpy(buffer, v->data, n);
    return true;
}

bool PlatRegSetString(RegRoot root, const char* key, const char* value, const char* data) {
    if (!value) value = "";
    Value* v = FindValue(root, key, value);
    if (!v) {
        if (valueCount == sizeof(values) / sizeof(values[0])) return false;
        v = &values[valueCount++];
        v->root = root;
        snprintf(v->key, sizeof(v->key), "%s", key);
        snprintf(v->name, sizeof(v->name), "%s", value);
    }
    if (strlen(data) >= sizeof(v->data)) return false;
    strcpy(v->data, data);
    return true;
}
