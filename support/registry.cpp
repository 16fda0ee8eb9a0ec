#include "support/registry.h"

Text RegReadString(RegRoot root, const Text& key, const Text& value) {
    // A value of another type (REG_DWORD, REG_BINARY) comes back without a NUL
    // and the query sets no length we look at: the zeroed buffer ends the
    // result right after the bytes it wrote, and the spare byte after 999.
    const uint32_t kQuerySize = 999;
    char buffer[kQuerySize + 1] = {};
    if (PlatRegQuery(root, key.c_str(), value.c_str(), buffer, kQuerySize) != 0) return Text();
    return Text(buffer);
}

uint32_t RegWriteString(RegRoot root, const Text& key, const Text& value, const Text& data) {
    return PlatRegSetString(root, key.c_str(), value.c_str(), data.c_str());
}

uint32_t RegWriteDword(RegRoot root, const Text& key, const Text& value, uint32_t data) {
    return PlatRegSetDword(root, key.c_str(), value.c_str(), data);
}

Text SpecialFolderPath(int csidl, uint32_t* code) {
    char buffer[kPlatPathBytes];
    PlatError result = PlatSpecialFolder(csidl, buffer);
    if (code) *code = result;
    return result == 0 ? Text(buffer) : Text();
}
