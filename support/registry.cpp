#include "support/registry.h"

Text RegReadString(RegRoot root, const Text& key, const Text& value) {
    // The query may fill all 999 bytes without a NUL (non-string types); the
    // spare byte keeps the result within the buffer.
    const uint32_t kQuerySize = 999;
    char buffer[kQuerySize + 1];
    buffer[0] = '\0';
    buffer[kQuerySize] = '\0';
    if (PlatRegQuery(root, key.c_str(), value.c_str(), buffer, kQuerySize) != 0) return Text();
    return Text(buffer);
}

uint32_t RegWriteString(RegRoot root, const Text& key, const Text& value, const Text& data) {
    return PlatRegSetString(root, key.c_str(), value.c_str(), data.c_str());
}

Text SpecialFolderPath(int csidl, uint32_t* code) {
    char buffer[260];
    PlatError result = PlatSpecialFolder(csidl, buffer);
    if (code) *code = result;
    return result == 0 ? Text(buffer) : Text();
}
