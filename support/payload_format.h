// The package's files appended to a single-file installer: the layout that
// isutool's writer and the installer's reader share.
//
// After the script's Ctrl-Z byte:
//   header   (kPayloadHeaderSize bytes)
//   table    (tocSize bytes): the block records, then the item records
//   blocks   each the bytes of files, stored or LZMA-coded
// A signature a signing tool appends comes after the last block and is never read.
// Every record is a row of fields below, each a little-endian number at a
// fixed offset: the writer puts and the reader gets them by these names only.
#pragma once

#include <cstddef>
#include <cstdint>

struct PayloadField {
    uint8_t offset;
    uint8_t size;  // bytes
};
constexpr PayloadField FieldAfter(PayloadField before, uint8_t size) {
    return PayloadField{static_cast<uint8_t>(before.offset + before.size), size};
}
constexpr size_t FieldEnd(PayloadField last) { return last.offset + last.size; }

constexpr unsigned char kPayloadMagic[8] = {'M', 'v', 'P', 'a', 'y', 'l', 'd', 1};

namespace HeaderField {
constexpr PayloadField kMagic{0, sizeof kPayloadMagic};
constexpr PayloadField kTocSize = FieldAfter(kMagic, 4);
constexpr PayloadField kTocCrc = FieldAfter(kTocSize, 4);
constexpr PayloadField kBlockCount = FieldAfter(kTocCrc, 4);
constexpr PayloadField kItemCount = FieldAfter(kBlockCount, 4);
constexpr PayloadField kPayloadSize = FieldAfter(kItemCount, 8);  // header, table and blocks
constexpr PayloadField kHeaderCrc = FieldAfter(kPayloadSize, 4);  // of the bytes before it
}  // namespace HeaderField
constexpr size_t kPayloadHeaderSize = FieldEnd(HeaderField::kHeaderCrc);

enum : uint8_t { kBlockStored = 0, kBlockLzma = 1 };
constexpr size_t kLzmaPropsSize = 5;

namespace BlockField {
constexpr PayloadField kPackedOffset{0, 8};  // from the payload's first byte
constexpr PayloadField kPackedSize = FieldAfter(kPackedOffset, 8);
constexpr PayloadField kRawSize = FieldAfter(kPackedSize, 8);
constexpr PayloadField kMethod = FieldAfter(kRawSize, 1);
constexpr PayloadField kLzmaProps = FieldAfter(kMethod, kLzmaPropsSize);  // bytes, not a number
constexpr PayloadField kReserved = FieldAfter(kLzmaProps, 2);             // 0
}  // namespace BlockField
constexpr size_t kPayloadBlockRecordSize = FieldEnd(BlockField::kReserved);

// An item's record is followed by its name: the path below the package folder
// in UTF-8, "\" between its pieces.
namespace ItemField {
constexpr PayloadField kAttributes{0, 4};
constexpr PayloadField kWriteTime = FieldAfter(kAttributes, 8);  // 100 ns since 1601, UTC
constexpr PayloadField kSize = FieldAfter(kWriteTime, 8);
constexpr PayloadField kBlock = FieldAfter(kSize, 4);
constexpr PayloadField kOffsetInBlock = FieldAfter(kBlock, 8);  // in the block's raw bytes
constexpr PayloadField kCrc = FieldAfter(kOffsetInBlock, 4);
constexpr PayloadField kNameLength = FieldAfter(kCrc, 2);
}  // namespace ItemField
constexpr size_t kPayloadItemFixedSize = FieldEnd(ItemField::kNameLength);

// Files already in the field: the numbers above must not move.
static_assert(kPayloadHeaderSize == 36 && kPayloadBlockRecordSize == 32 && kPayloadItemFixedSize == 38,
              "the payload's record sizes are part of its format");

// The writer keeps the whole payload below this, so that every offset in
// the installer fits its 32-bit file position.
constexpr uint64_t kPayloadLimit = 2ull << 30;
// The table is read into memory whole; a larger one is damage, not a package.
constexpr uint32_t kPayloadTocLimit = 64u << 20;
// The largest dictionary the packer writes (level 9's), and the size below
// which it fits a block's dictionary to 64 KiB rather than to the block: the
// installer allocates a window of it, so a larger one is damage.
constexpr uint32_t kPayloadDictionaryLimit = 64u << 20;
constexpr uint32_t kPayloadSmallDictionary = 64u << 10;

// CRC-32 (the polynomial of zip and PNG) of size bytes, continued from crc
// (0 to start).
uint32_t Crc32(uint32_t crc, const void* data, size_t size);

inline uint32_t GetLe32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint64_t GetLe64(const unsigned char* p) {
    return GetLe32(p) | (static_cast<uint64_t>(GetLe32(p + 4)) << 32);
}

inline uint64_t GetField(const unsigned char* record, PayloadField field) {
    uint64_t value = 0;
    for (int i = field.size; i-- > 0;) value = value << 8 | record[field.offset + i];
    return value;
}
inline void PutField(unsigned char* record, PayloadField field, uint64_t value) {
    for (int i = 0; i < field.size; ++i, value >>= 8) record[field.offset + i] = static_cast<unsigned char>(value);
}
