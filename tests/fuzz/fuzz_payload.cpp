// Payload bytes in: the table reader stays inside the bytes and its tables
// whatever they hold, the search answers only items that match, and the
// decoder either hands over exactly a file's bytes with a matching checksum or
// reports the file damaged or cut. A downloaded installer is anyone's bytes.
//
// The seeds are the packer's (make_payload_seeds, at build time). A payload
// stands after the script's Ctrl-Z in the installer; an input that begins
// with that byte is read from the byte after it. Nearly every change the
// fuzzer makes would be stopped by the two checksums before the table's
// structure is read, so the mutator makes them again for most mutants (the
// others keep testing the checksums).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "install/payload_reader.h"

namespace {

struct Count {
    uint64_t bytes;
};

PlatError Counted(const void*, size_t size, void* context) {
    static_cast<Count*>(context)->bytes += size;
    return 0;
}

const std::string& ScratchFile() {
    static const std::string name = "/tmp/fuzz_payload_" + std::to_string(getpid()) + ".bin";
    return name;
}

void Put32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Both checksums made again for the bytes as they are: the table's (in the
// header) and then the header's own.
void Reseal(uint8_t* data, size_t size) {
    if (size > 0 && data[0] == 0x1A) {
        ++data;
        --size;
    }
    if (size < kPayloadHeaderSize) return;
    const uint32_t tocSize = GetLe32(data + 8);
    if (tocSize <= size - kPayloadHeaderSize) Put32(data + 12, Crc32(0, data + kPayloadHeaderSize, tocSize));
    Put32(data + kPayloadHeaderSize - 4, Crc32(0, data, kPayloadHeaderSize - 4));
}

}  // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    size = LLVMFuzzerMutate(data, size, maxSize);
    if (seed % 8 != 0) Reseal(data, size);
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0 && data[0] == 0x1A) {
        ++data;
        --size;
    }
    PayloadToc toc;
    TocProblem problem = ParsePayloadToc(data, size, toc);
    if (problem != TocProblem::None) {
        FreePayloadToc(toc);
        return 0;
    }
    uint64_t total = 0;
    for (uint32_t i = 0; i < toc.itemCount; ++i) {
        const PayloadItem& item = toc.items[i];
        total += item.size;
        Text folder(std::string_view(item.name, item.folderLength));
        for (const char* pattern : {"*.*", "*", "?*"})
            for (int32_t at = FindPayloadItem(toc, folder, pattern, 0, 0); at >= 0;
                 at = FindPayloadItem(toc, folder, pattern, 0, at + 1))
                if (static_cast<uint32_t>(at) >= toc.itemCount || toc.items[at].folderLength != item.folderLength)
                    std::abort();
    }
    FreePayloadToc(toc);
    // A table may promise far more bytes than the input could decode to in a
    // run's time; those are left to the unit tests' streams.
    if (total > (16u << 20)) return 0;

    FILE* f = std::fopen(ScratchFile().c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    PayloadReader reader;
    if (OpenPayload(ScratchFile().c_str(), 0, size, reader, &problem) == 0) {
        for (uint32_t i = 0; i < reader.toc.itemCount; ++i) {
            Count count{0};
            PlatError code = ExtractPayloadItem(reader, i, Counted, &count);
            if (code == 0 && count.bytes != ((reader.toc.items[i].attributes & kAttrDirectory) ? 0 : reader.toc.items[i].size))
                std::abort();
            if (code != 0 && code != kErrDataDamaged && code != kErrCutShort) std::abort();
        }
    }
    ClosePayload(reader);
    return 0;
}
