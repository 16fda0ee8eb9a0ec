// The stand-in's legacy code page is Windows-1252, the Western one the tests
// of legacy scripts are written in.
#include <cstring>

#include "platform/platform.h"

namespace {

// 0x80..0x9F of Windows-1252; the five unassigned bytes map to themselves,
// as Windows maps them.
constexpr uint16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Bytes below 0x80 and from 0xA0 up keep their value as the code point; only 0x80..0x9F go through
// kHigh, so every result fits in 16 bits and the encoder below never needs a four-byte form.
uint32_t FromLegacy(unsigned char b) { return b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b; }

// Returns the single legacy byte for a code point, or -1 when there is none; 0xA0..0xFF map to
// themselves and 0x80..0x9F are found by a linear search of kHigh.
int ToLegacy(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp) return 0x80 + i;
    return -1;
}

// Counts every byte but stores it only while it fits, so a null or too-small out still yields the
// full length a conversion needs.
void Put(char* out, size_t outSize, size_t& n, char c) {
    if (out && n < outSize) out[n] = c;
    ++n;
}

}  // namespace

size_t PlatLegacyToUtf8(const char* in, size_t size, char* out, size_t outSize) {
    size_t n = 0;
    for (size_t i = 0; i < size; ++i) {
        uint32_t cp = FromLegacy(static_cast<unsigned char>(in[i]));
        // One byte below 0x80, two below 0x800 (0xE9 gives 0xC0|0x03 = 0xC3, then 0x80|0x29 =
        // 0xA9), three otherwise; no terminator is written.
        if (cp < 0x80) {
            Put(out, outSize, n, static_cast<char>(cp));
        } else if (cp < 0x800) {
            Put(out, outSize, n, static_cast<char>(0xC0 | (cp >> 6)));
            Put(out, outSize, n, static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            Put(out, outSize, n, static_cast<char>(0xE0 | (cp >> 12)));
            Put(out, outSize, n, static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            Put(out, outSize, n, static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    // With out, the count written, clamped to outSize; with out null, the bytes the whole
    // conversion needs.
    return out && n > outSize ? outSize : n;
}

size_t PlatUtf8ToLegacy(const char* in, size_t size, char* out, size_t outSize, bool* lossy) {
    if (lossy) *lossy = false;
    size_t n = 0;
    for (size_t i = 0; i < size;) {
        unsigned char b = static_cast<unsigned char>(in[i]);
        uint32_t cp = b;
        // The lead byte sets the sequence length; a stray continuation byte (0x80..0xBF) gets
        // length 1 and falls to the replacement below.
        size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (len > 1 && i + len <= size) {
            // 0x7F >> len keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three,
            // 0x07 for four; C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
            cp = b & (0x7F >> len);
            for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(in[i + k]) & 0x3F);
        } else if (b >= 0x80) {
            // A sequence cut off by the end of input, or a stray continuation byte, becomes U+FFFD
            // and advances one byte, so it comes out as '?'.
            cp = 0xFFFD;
            len = 1;
        }
        int legacy = ToLegacy(cp);
        // Any code point without a legacy byte becomes '?' and marks the result lossy.
        if (legacy < 0 && lossy) *lossy = true;
        Put(out, outSize, n, legacy < 0 ? '?' : static_cast<char>(legacy));
        i += len;
    }
    return out && n > outSize ? outSize : n;
}
