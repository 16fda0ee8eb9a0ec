// The package's files appended to a single-file installer: the layout that
// isutool's writer and the installer's reader share.
//
// After the script's Ctrl-Z byte:
//   header   (kPayloadHeaderSize bytes)
//   table    (tocSize bytes): the blocks, then the items
//   blocks   each the bytes of consecutive files, stored or LZMA-coded
// A signature a signing tool appends comes after the last block and is never read.
// All numbers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr unsigned char kPayloadMagic[8] = {'M', 'v', 'P', 'a', 'y', 'l', 'd', 1};

// Header: magic[8], tocSize u32, tocCrc u32, blockCount u32, itemCount u32,
// payloadSize u64 (header, table and blocks), headerCrc u32 (of the bytes before it).
constexpr size_t kPayloadHeaderSize = 36;
// Block record: packedOffset u64 (from the payload's first byte), packedSize
// u64, rawSize u64, method u8, lzma properties[5], 2 bytes 0.
constexpr size_t kPayloadBlockRecordSize = 32;
// Item record: attributes u32, writeTime u64 (100 ns since 1601, UTC), size
// u64, block u32, offsetInBlock u64, crc u32, nameLength u16, then the name:
// the path below the package folder with "\" between its pieces.
constexpr size_t kPayloadItemFixedSize = 38;

enum : uint8_t { kBlockStored = 0, kBlockLzma = 1 };
constexpr size_t kLzmaPropsSize = 5;

// The writer keeps the whole payload below this, so that every offset in
// the installer fits its 32-bit file position.
constexpr uint64_t kPayloadLimit = 2ull << 30;
// The table is read into memory whole; a larger one is damage, not a package.
constexpr uint32_t kPayloadTocLimit = 64u << 20;

// CRC-32 (the polynomial of zip and PNG) of size bytes, continued from crc
// (0 to start).
uint32_t Crc32(uint32_t crc, const void* data, size_t size);

inline uint32_t GetLe32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint64_t GetLe64(const unsigned char* p) {
    return GetLe32(p) | (static_cast<uint64_t>(GetLe32(p + 4)) << 32);
}
