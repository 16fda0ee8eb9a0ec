/*
 * Reads and checks a package's table of contents, in two stages: the header first, then the table.
 * ReadPayloadHeader checks the magic, the header checksum and the sizes. CheckTable then allocates
 * the block and item arrays and walks the block records and then the item records, rejecting any
 * number that points outside the payload, its block or the table. Item names are not copied: they
 * point into the table bytes, which toc.bytes owns, so those bytes must live until FreePayloadToc
 * releases them together with both arrays. FindPayloadItem then serves the copy step's folder
 * searches over the checked items.
 */
#include "install/payload_toc.h"

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "support/file_name_rules.h"
#include "support/name_case.h"

namespace {

// A name the copy could write outside its destination, that no folder search
// could ever report, or that Windows cannot create as it is, is damage.
bool IsSafePath(const char* name, size_t length) {
    return ProblemOfPackagePath(std::string_view(name, length)) == NameProblem::None;
}

// Two items Windows holds as one name would put one's bytes under the other's.
std::string_view ItemPath(const void* toc, uint32_t i) {
    // The table reaches the case-collision search as an untyped context, and each item is handed
    // over as its full path.
    const PayloadItem& item = static_cast<const PayloadToc*>(toc)->items[i];
    return std::string_view(item.name, item.nameLength);
}
// Any reported pair sets the flag; which pair it was does not matter.
void Collides(uint32_t, uint32_t, void* found) { *static_cast<bool*>(found) = true; }
bool NamesAreDistinct(const PayloadToc& toc) {
    bool found = false;
    // A failed search and any found collision both count as damage.
    return FindCaseCollisions(&toc, toc.itemCount, ItemPath, Collides, &found) && !found;
}

// The length up to and including the last backslash. For "a\b\c.txt" (9 bytes), the scan meets '\'
// at index 3 and returns 4, giving the folder "a\b\" and the name "c.txt"; with no backslash it
// returns 0.
uint16_t FolderLength(const char* name, uint16_t length) {
    for (uint16_t i = length; i > 0; --i)
        if (name[i - 1] == '\\') return i;
    return 0;
}

}  // namespace

TocProblem ReadPayloadHeader(const unsigned char* h, uint32_t* tocSize, PayloadToc& toc) {
    // A wrong magic means no payload is there at all, which is told apart from damage.
    if (std::memcmp(h, kPayloadMagic, sizeof kPayloadMagic) != 0) return TocProblem::NotPayload;
    // The header checksum covers every byte before the checksum field itself.
    if (Crc32(0, h, HeaderField::kHeaderCrc.offset) != GetField(h, HeaderField::kHeaderCrc)) return TocProblem::Damaged;
    *tocSize = static_cast<uint32_t>(GetField(h, HeaderField::kTocSize));
    toc.blockCount = static_cast<uint32_t>(GetField(h, HeaderField::kBlockCount));
    toc.itemCount = static_cast<uint32_t>(GetField(h, HeaderField::kItemCount));
    toc.payloadSize = GetField(h, HeaderField::kPayloadSize);
    // These caps bound every later allocation and read, and the payload must at least hold its
    // header and its table.
    if (*tocSize > kPayloadTocLimit || toc.payloadSize > kPayloadLimit ||
        toc.payloadSize < kPayloadHeaderSize + *tocSize)
        return TocProblem::Damaged;
    return TocProblem::None;
}

static TocProblem CheckTable(const unsigned char* t, uint32_t tocSize, PayloadToc& toc) {
    // Counts bounded by the table's own size before anything is allocated.
    if (toc.blockCount > tocSize / kPayloadBlockRecordSize || toc.itemCount > tocSize / kPayloadItemFixedSize)
        return TocProblem::Damaged;
    // One spare element each, so that a count of 0 still asks calloc for bytes and a null result
    // means only failure.
    toc.blocks = static_cast<PayloadBlock*>(std::calloc(toc.blockCount + 1, sizeof(PayloadBlock)));
    toc.items = static_cast<PayloadItem*>(std::calloc(toc.itemCount + 1, sizeof(PayloadItem)));
    // A failed allocation is reported as damage, not as a lack of memory.
    if (!toc.blocks || !toc.items) return TocProblem::Damaged;
    size_t at = 0;
    // No block's packed bytes may begin inside the header or the table.
    const uint64_t dataStart = kPayloadHeaderSize + static_cast<uint64_t>(tocSize);
    for (uint32_t b = 0; b < toc.blockCount; ++b, at += kPayloadBlockRecordSize) {
        // Each record is checked against the bytes left before it is read, so `at` never passes
        // tocSize and the subtraction cannot wrap.
        if (tocSize - at < kPayloadBlockRecordSize) return TocProblem::Damaged;
        PayloadBlock& block = toc.blocks[b];
        const unsigned char* r = t + at;
        block.packedOffset = GetField(r, BlockField::kPackedOffset);
        block.packedSize = GetField(r, BlockField::kPackedSize);
        block.rawSize = GetField(r, BlockField::kRawSize);
        block.method = static_cast<uint8_t>(GetField(r, BlockField::kMethod));
        std::memcpy(block.props, r + BlockField::kLzmaProps.offset, kLzmaPropsSize);
        // The packer fits the dictionary to the block, to half as large again at most.
        const uint64_t dictionary = GetLe32(block.props + 1);
        // For example, a block of 1,000,000 raw bytes may carry a dictionary of up to 1,500,000
        // bytes, or a larger one only if it is still within kPayloadSmallDictionary. Packed size
        // is compared by subtraction so that offset plus size cannot overflow. A stored block must
        // be as long packed as raw, and any method number above kBlockLzma is rejected.
        if ((block.method == kBlockLzma &&
             (dictionary > kPayloadDictionaryLimit ||
              (dictionary > kPayloadSmallDictionary && dictionary > block.rawSize + block.rawSize / 2))) ||
            block.packedOffset < dataStart || block.packedOffset > toc.payloadSize ||
            block.packedSize > toc.payloadSize - block.packedOffset || block.rawSize > kPayloadLimit * 64 ||
            (block.method == kBlockStored && block.packedSize != block.rawSize) || block.method > kBlockLzma)
            return TocProblem::Damaged;
    }
    // Item records follow the block records directly, each made of a fixed part and then its name
    // bytes.
    for (uint32_t i = 0; i < toc.itemCount; ++i) {
        if (tocSize - at < kPayloadItemFixedSize) return TocProblem::Damaged;
        PayloadItem& item = toc.items[i];
        const unsigned char* r = t + at;
        item.attributes = static_cast<uint32_t>(GetField(r, ItemField::kAttributes));
        item.writeTime = GetField(r, ItemField::kWriteTime);
        item.size = GetField(r, ItemField::kSize);
        item.block = static_cast<uint32_t>(GetField(r, ItemField::kBlock));
        item.offsetInBlock = GetField(r, ItemField::kOffsetInBlock);
        item.crc = static_cast<uint32_t>(GetField(r, ItemField::kCrc));
        item.nameLength = static_cast<uint16_t>(GetField(r, ItemField::kNameLength));
        at += kPayloadItemFixedSize;
        if (tocSize - at < item.nameLength) return TocProblem::Damaged;
        // The name is not NUL-terminated; only nameLength bounds it.
        item.name = reinterpret_cast<const char*>(t + at);
        at += item.nameLength;
        if (!IsSafePath(item.name, item.nameLength)) return TocProblem::Damaged;
        item.folderLength = FolderLength(item.name, item.nameLength);
        // A directory must be empty, and its block fields are never checked or used.
        if (item.attributes & kAttrDirectory) {
            if (item.size != 0) return TocProblem::Damaged;
            continue;
        }
        // An empty file's block index is left unchecked; ExtractPayloadItem returns before it
        // looks at the block.
        if (item.size == 0) continue;  // needs no block
        if (item.block >= toc.blockCount) return TocProblem::Damaged;
        const PayloadBlock& block = toc.blocks[item.block];
        // The check is written as a subtraction so that offsetInBlock plus size cannot overflow.
        if (item.offsetInBlock > block.rawSize || item.size > block.rawSize - item.offsetInBlock)
            return TocProblem::Damaged;
    }
    // Every table byte must belong to some record: trailing bytes are damage. Case collisions are
    // sought only once all the names have passed the path rules.
    if (at != tocSize || !NamesAreDistinct(toc)) return TocProblem::Damaged;
    return TocProblem::None;
}

TocProblem ReadPayloadTable(unsigned char* table, uint32_t tocSize, PayloadToc& toc) {
    // The table is owned by toc from here on, even when it is null or fails the checks; arrays
    // allocated before a failure stay in toc for FreePayloadToc.
    toc.bytes = table;
    if (!table) return TocProblem::Damaged;
    return CheckTable(table, tocSize, toc);
}

TocProblem ParsePayloadToc(const unsigned char* bytes, size_t size, PayloadToc& toc) {
    // A buffer too short for a header is reported as no payload rather than as damage.
    if (size < kPayloadHeaderSize) return TocProblem::NotPayload;
    uint32_t tocSize = 0;
    TocProblem problem = ReadPayloadHeader(bytes, &tocSize, toc);
    if (problem != TocProblem::None) return problem;
    if (size - kPayloadHeaderSize < tocSize) return TocProblem::Damaged;
    if (Crc32(0, bytes + kPayloadHeaderSize, tocSize) != GetField(bytes, HeaderField::kTocCrc)) return TocProblem::Damaged;
    // A failed allocation passes null on, which ReadPayloadTable reports as damage.
    unsigned char* table = static_cast<unsigned char*>(std::malloc(tocSize + 1));
    if (table) std::memcpy(table, bytes + kPayloadHeaderSize, tocSize);
    return ReadPayloadTable(table, tocSize, toc);
}

void FreePayloadToc(PayloadToc& toc) {
    std::free(toc.blocks);
    std::free(toc.items);
    std::free(toc.bytes);
    // Resetting to the defaults leaves null pointers, so a second call frees nothing twice.
    toc = PayloadToc();
}

Text PayloadItemName(const PayloadItem& item) {
    return Text(std::string_view(item.name + item.folderLength, item.nameLength - item.folderLength));
}

Text PayloadItemPath(const PayloadItem& item) { return Text(std::string_view(item.name, item.nameLength)); }

int32_t FindPayloadItem(const PayloadToc& toc, const Text& subFolder, const Text& pattern, uint32_t excludeAttributes,
                        int32_t from) {
    // A negative `from` starts at the first item; a caller resumes a search by passing the last
    // result plus one.
    for (uint32_t i = from < 0 ? 0 : static_cast<uint32_t>(from); i < toc.itemCount; ++i) {
        const PayloadItem& item = toc.items[i];
        if (item.attributes & excludeAttributes) continue;
        // The whole folder part must match. An item under "a\b\" is not found by a search of "a\",
        // and an empty subFolder finds only top-level items.
        if (!SameNameNoCase(std::string_view(item.name, item.folderLength), subFolder.view())) continue;
        // The pattern is matched against the name part only.
        if (MatchesNamePattern(pattern.c_str(), pattern.size(), item.name + item.folderLength,
                               item.nameLength - item.folderLength))
            return static_cast<int32_t>(i);
    }
    return -1;
}
