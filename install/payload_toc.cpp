#include "install/payload_toc.h"

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// A name the copy could write outside its destination, or that no folder
// search could ever report, is damage.
bool IsSafePath(const char* name, size_t length) {
    if (length == 0 || name[0] == '\\' || name[length - 1] == '\\') return false;
    size_t start = 0;
    for (size_t i = 0; i <= length; ++i) {
        if (i < length && name[i] != '\\') {
            unsigned char c = static_cast<unsigned char>(name[i]);
            if (c < 32 || std::strchr(":*?\"<>|/", c)) return false;
            continue;
        }
        size_t piece = i - start;
        if (piece == 0 || (piece <= 2 && name[start] == '.' && name[i - 1] == '.')) return false;
        start = i + 1;
    }
    return true;
}

uint16_t FolderLength(const char* name, uint16_t length) {
    for (uint16_t i = length; i > 0; --i)
        if (name[i - 1] == '\\') return i;
    return 0;
}

bool SameNoCase(const char* a, const char* b, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// One star remembered at a time: the last star's retry covers every earlier
// one, so the match stays linear in practice and never recurses.
bool MatchFrom(const char* p, const char* pEnd, const char* n, const char* nEnd) {
    const char* star = nullptr;
    const char* retry = nullptr;
    while (n < nEnd) {
        if (p < pEnd && *p == '*') {
            star = ++p;
            retry = n;
        } else if (p < pEnd && (*p == '?' || Lower(*p) == Lower(*n))) {
            ++p;
            ++n;
        } else if (star) {
            p = star;
            n = ++retry;
        } else {
            return false;
        }
    }
    while (p < pEnd && *p == '*') ++p;
    return p == pEnd;
}

}  // namespace

TocProblem ReadPayloadHeader(const unsigned char* h, uint32_t* tocSize, PayloadToc& toc) {
    if (std::memcmp(h, kPayloadMagic, sizeof kPayloadMagic) != 0) return TocProblem::NotPayload;
    if (Crc32(0, h, HeaderField::kHeaderCrc.offset) != GetField(h, HeaderField::kHeaderCrc)) return TocProblem::Damaged;
    *tocSize = static_cast<uint32_t>(GetField(h, HeaderField::kTocSize));
    toc.blockCount = static_cast<uint32_t>(GetField(h, HeaderField::kBlockCount));
    toc.itemCount = static_cast<uint32_t>(GetField(h, HeaderField::kItemCount));
    toc.payloadSize = GetField(h, HeaderField::kPayloadSize);
    if (*tocSize > kPayloadTocLimit || toc.payloadSize > kPayloadLimit ||
        toc.payloadSize < kPayloadHeaderSize + *tocSize)
        return TocProblem::Damaged;
    return TocProblem::None;
}

static TocProblem CheckTable(const unsigned char* t, uint32_t tocSize, PayloadToc& toc) {
    // Counts bounded by the table's own size before anything is allocated.
    if (toc.blockCount > tocSize / kPayloadBlockRecordSize || toc.itemCount > tocSize / kPayloadItemFixedSize)
        return TocProblem::Damaged;
    toc.blocks = static_cast<PayloadBlock*>(std::calloc(toc.blockCount + 1, sizeof(PayloadBlock)));
    toc.items = static_cast<PayloadItem*>(std::calloc(toc.itemCount + 1, sizeof(PayloadItem)));
    if (!toc.blocks || !toc.items) return TocProblem::Damaged;
    size_t at = 0;
    const uint64_t dataStart = kPayloadHeaderSize + static_cast<uint64_t>(tocSize);
    for (uint32_t b = 0; b < toc.blockCount; ++b, at += kPayloadBlockRecordSize) {
        if (tocSize - at < kPayloadBlockRecordSize) return TocProblem::Damaged;
        PayloadBlock& block = toc.blocks[b];
        const unsigned char* r = t + at;
        block.packedOffset = GetField(r, BlockField::kPackedOffset);
        block.packedSize = GetField(r, BlockField::kPackedSize);
        block.rawSize = GetField(r, BlockField::kRawSize);
        block.method = static_cast<uint8_t>(GetField(r, BlockField::kMethod));
        std::memcpy(block.props, r + BlockField::kLzmaProps.offset, kLzmaPropsSize);
        if (block.packedOffset < dataStart || block.packedOffset > toc.payloadSize ||
            block.packedSize > toc.payloadSize - block.packedOffset || block.rawSize > kPayloadLimit * 64 ||
            (block.method == kBlockStored && block.packedSize != block.rawSize) || block.method > kBlockLzma)
            return TocProblem::Damaged;
    }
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
        item.name = reinterpret_cast<const char*>(t + at);
        at += item.nameLength;
        if (!IsSafePath(item.name, item.nameLength)) return TocProblem::Damaged;
        item.folderLength = FolderLength(item.name, item.nameLength);
        if (item.attributes & kAttrDirectory) {
            if (item.size != 0) return TocProblem::Damaged;
            continue;
        }
        if (item.size == 0) continue;  // needs no block
        if (item.block >= toc.blockCount) return TocProblem::Damaged;
        const PayloadBlock& block = toc.blocks[item.block];
        if (item.offsetInBlock > block.rawSize || item.size > block.rawSize - item.offsetInBlock)
            return TocProblem::Damaged;
    }
    return at == tocSize ? TocProblem::None : TocProblem::Damaged;
}

TocProblem ReadPayloadTable(unsigned char* table, uint32_t tocSize, PayloadToc& toc) {
    toc.bytes = table;
    if (!table) return TocProblem::Damaged;
    return CheckTable(table, tocSize, toc);
}

TocProblem ParsePayloadToc(const unsigned char* bytes, size_t size, PayloadToc& toc) {
    if (size < kPayloadHeaderSize) return TocProblem::NotPayload;
    uint32_t tocSize = 0;
    TocProblem problem = ReadPayloadHeader(bytes, &tocSize, toc);
    if (problem != TocProblem::None) return problem;
    if (size - kPayloadHeaderSize < tocSize) return TocProblem::Damaged;
    if (Crc32(0, bytes + kPayloadHeaderSize, tocSize) != GetField(bytes, HeaderField::kTocCrc)) return TocProblem::Damaged;
    unsigned char* table = static_cast<unsigned char*>(std::malloc(tocSize + 1));
    if (table) std::memcpy(table, bytes + kPayloadHeaderSize, tocSize);
    return ReadPayloadTable(table, tocSize, toc);
}

void FreePayloadToc(PayloadToc& toc) {
    std::free(toc.blocks);
    std::free(toc.items);
    std::free(toc.bytes);
    toc = PayloadToc();
}

Text PayloadItemName(const PayloadItem& item) {
    return Text(std::string_view(item.name + item.folderLength, item.nameLength - item.folderLength));
}

Text PayloadItemPath(const PayloadItem& item) { return Text(std::string_view(item.name, item.nameLength)); }

bool MatchesNamePattern(const char* pattern, size_t patternLength, const char* name, size_t nameLength) {
    if (MatchFrom(pattern, pattern + patternLength, name, name + nameLength)) return true;
    if (std::memchr(name, '.', nameLength)) return false;
    // "x.*" and "x." take a name without an extension as "x" does.
    size_t cut = patternLength >= 2 && pattern[patternLength - 2] == '.' && pattern[patternLength - 1] == '*' ? 2
                 : patternLength >= 1 && pattern[patternLength - 1] == '.'                                   ? 1
                                                                                                             : 0;
    return cut && MatchFrom(pattern, pattern + patternLength - cut, name, name + nameLength);
}

int32_t FindPayloadItem(const PayloadToc& toc, const Text& subFolder, const Text& pattern, uint32_t excludeAttributes,
                        int32_t from) {
    for (uint32_t i = from < 0 ? 0 : static_cast<uint32_t>(from); i < toc.itemCount; ++i) {
        const PayloadItem& item = toc.items[i];
        if (item.attributes & excludeAttributes) continue;
        if (item.folderLength != subFolder.size() || !SameNoCase(item.name, subFolder.c_str(), item.folderLength))
            continue;
        if (MatchesNamePattern(pattern.c_str(), pattern.size(), item.name + item.folderLength,
                               item.nameLength - item.folderLength))
            return static_cast<int32_t>(i);
    }
    return -1;
}
