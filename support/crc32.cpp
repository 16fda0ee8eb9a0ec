#include <cstdlib>

#include "support/payload_format.h"

namespace {

uint32_t Step(uint32_t c) {
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    return c;
}

}  // namespace

uint32_t Crc32(uint32_t crc, const void* data, size_t size) {
    // Made on first use, on the heap: a static table, even an empty one,
    // takes its 1 KB in Setup.exe's file, since mingw keeps zeroed variables
    // of -fdata-sections builds in .data.
    static uint32_t* table;
    if (!table) {
        if (uint32_t* t = static_cast<uint32_t*>(std::malloc(256 * sizeof(uint32_t)))) {
            for (uint32_t n = 0; n < 256; ++n) t[n] = Step(n);
            table = t;
        }
    }
    const unsigned char* p = static_cast<const unsigned char*>(data);
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = table ? table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8) : Step((crc ^ p[i]) & 0xFF) ^ (crc >> 8);
    return ~crc;
}
