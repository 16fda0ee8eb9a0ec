#include "support/payload_format.h"

namespace {

// Eight tables: eight bytes per step, a few times faster than one byte per
// step where it counts (every byte of a package is checked, and under an
// emulator the byte loop cost more than copying the bytes).
uint32_t Table[8][256];

void BuildTables() {
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        Table[0][n] = c;
    }
    for (int k = 1; k < 8; ++k)
        for (uint32_t n = 0; n < 256; ++n) Table[k][n] = Table[0][Table[k - 1][n] & 0xFF] ^ (Table[k - 1][n] >> 8);
}

}  // namespace

uint32_t Crc32(uint32_t crc, const void* data, size_t size) {
    // Built on first use: filled tables would sit in Setup.exe's data section.
    // The last entry is written last, so it tells that all are there.
    if (Table[7][255] == 0) BuildTables();
    const unsigned char* p = static_cast<const unsigned char*>(data);
    crc = ~crc;
    for (; size >= 8; size -= 8, p += 8) {
        uint32_t a = crc ^ GetLe32(p), b = GetLe32(p + 4);
        crc = Table[7][a & 0xFF] ^ Table[6][(a >> 8) & 0xFF] ^ Table[5][(a >> 16) & 0xFF] ^ Table[4][a >> 24] ^
              Table[3][b & 0xFF] ^ Table[2][(b >> 8) & 0xFF] ^ Table[1][(b >> 16) & 0xFF] ^ Table[0][b >> 24];
    }
    for (; size > 0; --size) crc = Table[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
