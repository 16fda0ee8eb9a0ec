#include "install/payload_reader.h"

#include <cstdlib>

extern "C" {
#include <LzmaDec.h>
}

namespace {

constexpr uint32_t kBufferSize = 64u << 10;
// Decoded between two looks at the reader's wishes, and handed to the sink at
// most at once: large writes cost fewer calls, and the window still hears
// from the sink several times a second.
constexpr uint64_t kStep = 256u << 10;
constexpr uint64_t kWriteSize = 1u << 20;
// The longest the reader waits for its decoder before it lets the window
// answer again; the decoder wakes it sooner, after every step.
constexpr uint32_t kAnswerMs = 20;

void* SdkAlloc(void*, size_t size) { return std::malloc(size); }
void SdkFree(void*, void* address) { std::free(address); }
ISzAlloc Allocator = {SdkAlloc, SdkFree};

uint64_t Least(uint64_t a, uint64_t b) { return a < b ? a : b; }

CLzmaDec& Lzma(PayloadDecoder& d) { return *static_cast<CLzmaDec*>(d.lzma); }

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

// The helper's work: the block from its first byte into the window, never
// further ahead of the reader's floor than the window holds.
PlatError Decode(PayloadDecoder& d) {
    CLzmaDec& lzma = Lzma(d);
    const PayloadBlock& block = *d.info;
    if (PlatError code = PlatSeek(d.file, d.base + static_cast<uint32_t>(block.packedOffset))) return code;
    uint64_t packedRead = 0, done = 0;
    uint32_t inPos = 0, inLimit = 0;
    while (done < block.rawSize) {
        if (d.handOff.StopAsked()) return 0;
        uint64_t limit = Least(d.handOff.Floor() + d.windowSize, block.rawSize);
        if (done >= limit) {
            d.handOff.WaitForReader();
            continue;
        }
        if (inPos == inLimit && packedRead < block.packedSize) {
            uint32_t n = static_cast<uint32_t>(Least(block.packedSize - packedRead, kBufferSize));
            if (PlatError code = ReadExactly(d.file, d.in, n)) return code;
            packedRead += n;
            inPos = 0;
            inLimit = n;
        }
        if (lzma.dicPos == d.windowSize) lzma.dicPos = 0;
        SizeT before = lzma.dicPos, inLen = inLimit - inPos;
        SizeT want = static_cast<SizeT>(Least(Least(limit - done, kStep), d.windowSize - before));
        ELzmaStatus status;
        if (LzmaDec_DecodeToDic(&lzma, before + want, d.in + inPos, &inLen, LZMA_FINISH_ANY, &status) != SZ_OK)
            return kErrDataDamaged;
        inPos += static_cast<uint32_t>(inLen);
        SizeT made = lzma.dicPos - before;
        // An end mark before the bytes the table promises, or no progress
        // that more input could bring.
        if (made == 0 && (status == LZMA_STATUS_FINISHED_WITH_MARK ||
                          (inLen == 0 && (inPos < inLimit || packedRead == block.packedSize))))
            return kErrDataDamaged;
        done += made;
        d.handOff.Decoded(done);
    }
    return 0;
}

void RunDecoder(void* context) {
    PayloadDecoder& d = *static_cast<PayloadDecoder*>(context);
    d.handOff.End(Decode(d));
}

void Release(PayloadDecoder& d) {
    if (d.thread) {
        d.handOff.Stop();
        PlatJoinThread(d.thread);
        d.thread = nullptr;
    }
    if (d.block < 0) return;
    LzmaDec_FreeProbs(&Lzma(d), &Allocator);
    std::free(d.window);
    d.window = nullptr;
    d.block = -1;
}

// A block no larger than its dictionary is decoded whole into a window of
// its own size, so that its files can be read in any order; a larger one goes
// round a window of the dictionary's size rounded up to a power of two (a
// position in it is then a mask away), and the helper waits for the reader.
PlatError Start(PayloadReader& r, PayloadDecoder& d, uint32_t index) {
    Release(d);
    const PayloadBlock& block = r.toc.blocks[index];
    CLzmaDec& lzma = Lzma(d);
    LzmaDec_Construct(&lzma);
    SRes res = LzmaDec_AllocateProbs(&lzma, block.props, kLzmaPropsSize, &Allocator);
    if (res != SZ_OK) return res == SZ_ERROR_MEM ? kErrNoMemory : kErrDataDamaged;
    d.block = static_cast<int32_t>(index);
    uint64_t size = block.rawSize;
    if (size > lzma.prop.dicSize) {
        size = 4096;
        while (size < lzma.prop.dicSize) size <<= 1;
    }
    d.windowSize = size;
    d.window = size < 0xFFFFFFFFu ? static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size) + 1)) : nullptr;
    if (!d.window) {
        Release(d);
        return kErrNoMemory;
    }
    lzma.dic = d.window;
    lzma.dicBufSize = static_cast<SizeT>(size);
    LzmaDec_Init(&lzma);
    d.info = &block;
    d.base = r.base;
    d.handOff.Reset();
    PlatError code = PlatStartThread(RunDecoder, &d, &d.thread);
    if (code != 0) Release(d);
    return code;
}

// The first coded block after block `after` (-1: the first of all), or -1.
int32_t NextCoded(const PayloadReader& r, int32_t after) {
    for (uint32_t b = static_cast<uint32_t>(after + 1); b < r.toc.blockCount; ++b)
        if (r.toc.blocks[b].method == kBlockLzma) return static_cast<int32_t>(b);
    return -1;
}

// Starts the coded block after `after` on the decoder other than `busy`,
// unless that one already holds it; a failure shows when its files are asked for.
void StartAhead(PayloadReader& r, int32_t after, int32_t busy) {
    int32_t next = NextCoded(r, after);
    PayloadDecoder& other = r.decoders[1 - busy];
    if (next >= 0 && other.block != next) Start(r, other, static_cast<uint32_t>(next));
}

// The decoder of the item's block, started or started again where the
// bytes the item needs are gone; the next coded block then starts on the other.
PlatError DecoderFor(PayloadReader& r, const PayloadItem& item, PayloadDecoder** found) {
    int32_t at = r.decoders[0].block == static_cast<int32_t>(item.block)   ? 0
                 : r.decoders[1].block == static_cast<int32_t>(item.block) ? 1
                                                                           : -1;
    PlatError code = 0;
    if (at < 0) {
        at = 1 - r.current;
        code = Start(r, r.decoders[at], item.block);
    } else {
        PayloadDecoder& d = r.decoders[at];
        if (d.windowSize < d.info->rawSize && item.offsetInBlock < d.handOff.Floor())
            code = Start(r, d, item.block);
    }
    if (code != 0) return code;
    r.current = at;
    *found = &r.decoders[at];
    StartAhead(r, static_cast<int32_t>(item.block), at);
    return 0;
}

PlatError ExtractCoded(PayloadReader& r, const PayloadItem& item, PayloadSink sink, void* context) {
    PayloadDecoder* found = nullptr;
    if (PlatError code = DecoderFor(r, item, &found)) return code;
    PayloadDecoder& d = *found;
    bool round = d.windowSize < d.info->rawSize;
    uint64_t pos = item.offsetInBlock, end = pos + item.size;
    uint32_t crc = 0;
    while (pos < end) {
        if (round) d.handOff.Need(pos);
        DecodeProgress now = d.handOff.Now();
        PlatError code = 0;
        if (now.done > pos) {
            uint64_t at = round ? pos & (d.windowSize - 1) : pos;
            size_t n = static_cast<size_t>(Least(Least(Least(now.done, end) - pos, d.windowSize - at), kWriteSize));
            crc = Crc32(crc, d.window + at, n);
            code = sink(d.window + at, n, context);
            pos += n;
        } else if (now.state == DecodeState::Failed) {
            code = now.error;
        } else if (now.state == DecodeState::Whole) {
            code = kErrDataDamaged;  // the table promised bytes past the block's end
        } else {
            code = sink(d.window, 0, context);
            d.handOff.WaitForDecoder(kAnswerMs);
        }
        if (code != 0) return code;
    }
    if (round) d.handOff.Need(pos);
    return crc == item.crc ? PlatError{0} : PlatError{kErrDataDamaged};
}

// Stored bytes are read from where the file is, in any order.
PlatError ExtractStored(PayloadReader& r, const PayloadItem& item, PayloadSink sink, void* context) {
    const PayloadBlock& block = r.toc.blocks[item.block];
    if (PlatError code = PlatSeek(r.file, r.base + static_cast<uint32_t>(block.packedOffset + item.offsetInBlock)))
        return code;
    uint32_t crc = 0;
    for (uint64_t left = item.size; left > 0;) {
        uint32_t n = static_cast<uint32_t>(Least(left, kBufferSize));
        if (PlatError code = ReadExactly(r.file, r.out, n)) return code;
        crc = Crc32(crc, r.out, n);
        if (PlatError code = sink(r.out, n, context)) return code;
        left -= n;
    }
    return crc == item.crc ? PlatError{0} : PlatError{kErrDataDamaged};
}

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
    if (!table || ReadExactly(r.file, table, tocSize) != 0 || Crc32(0, table, tocSize) != GetField(header, HeaderField::kTocCrc)) {
        std::free(table);
        return kErrDataDamaged;
    }
    *problem = ReadPayloadTable(table, tocSize, r.toc);
    if (*problem != TocProblem::None) return kErrDataDamaged;
    r.out = static_cast<unsigned char*>(std::malloc(kBufferSize));
    if (!r.out) return kErrNoMemory;
    for (PayloadDecoder& d : r.decoders) {
        d.block = -1;
        d.lzma = std::calloc(1, sizeof(CLzmaDec));
        d.in = static_cast<unsigned char*>(std::malloc(kBufferSize));
        if (!d.lzma || !d.in) return kErrNoMemory;
        if (PlatError code = PlatOpenRead(path, &d.file)) return code;
        if (PlatError code = d.handOff.Open()) return code;
    }
    PlatBeginBulkWork();
    r.bulkWork = true;
    // The first two coded blocks start now, while the run makes its folders.
    int32_t first = NextCoded(r, -1);
    if (first >= 0 && Start(r, r.decoders[0], static_cast<uint32_t>(first)) == 0) StartAhead(r, first, 0);
    return 0;
}

PlatError ExtractPayloadItem(PayloadReader& r, uint32_t index, PayloadSink sink, void* context) {
    const PayloadItem& item = r.toc.items[index];
    if (item.size == 0 || (item.attributes & kAttrDirectory)) return item.crc == 0 ? PlatError{0} : PlatError{kErrDataDamaged};
    return r.toc.blocks[item.block].method == kBlockStored ? ExtractStored(r, item, sink, context)
                                                           : ExtractCoded(r, item, sink, context);
}

void ClosePayload(PayloadReader& r) {
    for (PayloadDecoder& d : r.decoders) {
        if (d.lzma) Release(d);
        std::free(d.lzma);
        std::free(d.in);
        PlatClose(d.file);
        d.handOff.Close();
    }
    if (r.bulkWork) PlatEndBulkWork();
    std::free(r.out);
    PlatClose(r.file);
    FreePayloadToc(r.toc);
    r = PayloadReader();
}
