// Renames an item in a packed payload's table (to a name of the same length)
// and fixes the table's and the header's CRC-32, as a forger would: what is
// left for the installer to refuse is the name itself.
#pragma once

#include <cstdint>
#include <string>

#include "support/payload_format.h"

inline bool RenameInPayloadTable(std::string& packed, size_t payloadAt, const std::string& from, const std::string& to) {
    if (from.size() != to.size() || payloadAt + kPayloadHeaderSize > packed.size()) return false;
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) packed[at + i] = static_cast<char>(v >> (8 * i));
    };
    const size_t table = payloadAt + kPayloadHeaderSize;
    const uint32_t tableSize = GetLe32(reinterpret_cast<const unsigned char*>(packed.data()) + payloadAt + 8);
    size_t at = packed.find(from, table);
    if (at == std::string::npos || at + from.size() > table + tableSize) return false;
    packed.replace(at, from.size(), to);
    put32(payloadAt + 12, Crc32(0, packed.data() + table, tableSize));
    put32(payloadAt + kPayloadHeaderSize - 4, Crc32(0, packed.data() + payloadAt, kPayloadHeaderSize - 4));
    return true;
}
