// SHA-256, for the digests of the uninstall data the installer keeps where
// only administrators can write: a CRC shows damage, not a change made on purpose.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/text.h"

struct Sha256 {
    uint32_t state[8];
    uint64_t length = 0;  // bytes hashed so far
    uint8_t block[64];
};
void Sha256Start(Sha256& hash);
void Sha256Add(Sha256& hash, const void* data, size_t size);
void Sha256End(Sha256& hash, uint8_t digest[32]);
// The digest of size bytes as 64 lower-case hex digits and a NUL.
void Sha256Hex(const void* data, size_t size, char hex[65]);
Text Sha256Text(std::string_view bytes);
