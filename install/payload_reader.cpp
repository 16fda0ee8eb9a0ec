#include "install/payload_reader.h"

#include <cstdlib>
#include <cstring>

extern "C" {
#include <LzmaDec.h>
}

namespace {

constexpr uint32_t kBufferSize = 64u << 10;

void* SdkAlloc(void*, size_t size) { return std::malloc(size); }
void SdkFree(void*, void* address) { std::free(address); }
ISzAlloc Allocator = {SdkAlloc, SdkFree};

CLzmaDec& Decoder(PayloadReader& r) { return *static_cast<CLzmaDec*>(r.lzma); }

PlatError ReadExactly(PlatFile file, unsigned char* buffer, uint32_t size) {
    uint32_t done = 0;
    while (done < size) {
        size_t got = 0;
        if (PlatError code = PlatRead(file, buffer + done, size - done, &got)) return code;
        if (got == 0) return kErrCutShort;
        done += static_cast<uint32_t>(got);
    }
    return 0;
}

PlatError StartBlock(PayloadReader& r, uint32_t index) {
    const PayloadBlock& block = r.toc.blocks[index];
    r.block = -1;
    if (PlatError code = PlatSeek(r.file, r.base + static_cast<uint32_t>(block.packedOffset))) return code;
    r.rawDone = r.packedRead = 0;
    r.inPos = r.inLimit = 0;
    if (block.method == kBlockLzma) {
        // The dictionary is kept while the blocks' properties stay the same.
        if (!r.dictAllocated || std::memcmp(r.dictProps, block.props, kLzmaPropsSize) != 0) {
            if (r.dictAllocated) LzmaDec_Free(&Decoder(r), &Allocator);
            r.dictAllocated = false;
            if (LzmaDec_Allocate(&Decoder(r), block.props, kLzmaPropsSize, &Allocator) != SZ_OK) return kErrDataDamaged;
            r.dictAllocated = true;
            std::memcpy(r.dictProps, block.props, kLzmaPropsSize);
        }
        LzmaDec_Init(&Decoder(r));
    }
    r.block = static_cast<int32_t>(index);
    return 0;
}

// The next up-to-kBufferSize bytes of the block, at most want; *made is how many.
PlatError NextBytes(PayloadReader& r, uint64_t want, uint32_t* made) {
    const PayloadBlock& block = r.toc.blocks[r.block];
    uint32_t ask = want < kBufferSize ? static_cast<uint32_t>(want) : kBufferSize;
    if (block.method == kBlockStored) {
        if (PlatError code = ReadExactly(r.file, r.out, ask)) return code;
        r.packedRead += ask;
        *made = ask;
        return 0;
    }
    for (;;) {
        if (r.inPos == r.inLimit && r.packedRead < block.packedSize) {
            uint64_t left = block.packedSize - r.packedRead;
            uint32_t n = left < kBufferSize ? static_cast<uint32_t>(left) : kBufferSize;
            if (PlatError code = ReadExactly(r.file, r.in, n)) return code;
            r.packedRead += n;
            r.inPos = 0;
            r.inLimit = n;
        }
        SizeT outLen = ask, inLen = r.inLimit - r.inPos;
        ELzmaStatus status;
        if (LzmaDec_DecodeToBuf(&Decoder(r), r.out, &outLen, r.in + r.inPos, &inLen, LZMA_FINISH_ANY, &status) !=
            SZ_OK)
            return kErrDataDamaged;
        r.inPos += static_cast<uint32_t>(inLen);
        if (outLen > 0) {
            *made = static_cast<uint32_t>(outLen);
            return 0;
        }
        // An end mark before the bytes the table promises, or no progress
        // that more input could bring.
        if (status == LZMA_STATUS_FINISHED_WITH_MARK) return kErrDataDamaged;
        if (inLen == 0 && (r.inPos < r.inLimit || r.packedRead == block.packedSize)) return kErrDataDamaged;
    }
}

PlatError Discard(const void*, size_t, void*) { return 0; }

}  // namespace

PlatError OpenPayload(const char* path, uint32_t offset, uint64_t fileSize, PayloadReader& r, TocProblem* problem) {
    *problem = TocProblem::Damaged;
    r.base = offset;
    if (PlatError code = PlatOpenRead(path, &r.file)) return code;
    unsigned char header[kPayloadHeaderSize];
    if (PlatSeek(r.file, offset) != 0 || ReadExactly(r.file, header, kPayloadHeaderSize) != 0) return kErrCutShort;
    uint32_t tocSize = 0;
    *problem = ReadPayloadHeader(header, &tocSize, r.toc);
    if (*problem != TocProblem::None) return kErrDataDamaged;
    *problem = TocProblem::Damaged;
    if (fileSize < offset || fileSize - offset < r.toc.payloadSize) return kErrCutShort;
    unsigned char* table = static_cast<unsigned char*>(std::malloc(tocSize + 1));
    if (!table || ReadExactly(r.file, table, tocSize) != 0 ||
        Crc32(0, table, tocSize) != GetLe32(header + 12)) {
        std::free(table);
        return kErrDataDamaged;
    }
    *problem = ReadPayloadTable(table, tocSize, r.toc);
    if (*problem != TocProblem::None) return kErrDataDamaged;
    r.lzma = std::calloc(1, sizeof(CLzmaDec));
    r.in = static_cast<unsigned char*>(std::malloc(kBufferSize));
    r.out = static_cast<unsigned char*>(std::malloc(kBufferSize));
    if (!r.lzma || !r.in || !r.out) return 8;  // ERROR_NOT_ENOUGH_MEMORY
    LzmaDec_Construct(&Decoder(r));
    return 0;
}

PlatError ExtractPayloadItem(PayloadReader& r, uint32_t index, PayloadSink sink, void* context) {
    const PayloadItem& item = r.toc.items[index];
    if (item.size == 0 || (item.attributes & kAttrDirectory)) return item.crc == 0 ? PlatError{0} : PlatError{kErrDataDamaged};
    const PayloadBlock& block = r.toc.blocks[item.block];
    if (block.method == kBlockStored) {
        // Stored bytes are read from where the file is, in any order.
        r.block = -1;
        if (PlatError code = PlatSeek(r.file, r.base + static_cast<uint32_t>(block.packedOffset + item.offsetInBlock)))
            return code;
        r.block = static_cast<int32_t>(item.block);
        r.rawDone = r.packedRead = item.offsetInBlock;
    } else if (r.block != static_cast<int32_t>(item.block) || r.rawDone > item.offsetInBlock) {
        // Forward within the block the decoder is in; anything else starts the
        // block again, since a coded stream can only be read from its beginning.
        if (PlatError code = StartBlock(r, item.block)) return code;
    }
    for (int pass = 0; pass < 2; ++pass) {
        uint64_t left = pass == 0 ? item.offsetInBlock - r.rawDone : item.size;
        PayloadSink to = pass == 0 ? Discard : sink;
        uint32_t crc = 0;
        while (left > 0) {
            uint32_t made = 0;
            PlatError code = NextBytes(r, left, &made);
            if (code == 0 && pass == 1) crc = Crc32(crc, r.out, made);
            if (code == 0) code = to(r.out, made, context);
            if (code != 0) {
                r.block = -1;
                return code;
            }
            r.rawDone += made;
            left -= made;
        }
        if (pass == 1 && crc != item.crc) return kErrDataDamaged;
    }
    return 0;
}

void ClosePayload(PayloadReader& r) {
    if (r.dictAllocated) LzmaDec_Free(&Decoder(r), &Allocator);
    std::free(r.lzma);
    std::free(r.in);
    std::free(r.out);
    PlatClose(r.file);
    FreePayloadToc(r.toc);
    r = PayloadReader();
}
