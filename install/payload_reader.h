// Reading the files of a package appended to the installer: the table, and
// each file's bytes decoded into a sink, with its checksum checked. Memory: the
// decoder's dictionary (at most the largest block's) plus two fixed buffers;
// never a whole file or the whole payload.
#pragma once

#include <cstdint>

#include "install/payload_toc.h"
#include "platform/platform.h"

// Codes beyond the platform's own, in the system's numbering so that the
// failure line gets the system's words for them.
enum : uint32_t {
    kErrDataDamaged = 23,  // checksum mismatch or a stream that does not decode
    kErrCutShort = 38,     // the file ends before the payload does
};

struct PayloadReader {
    PlatFile file = nullptr;
    uint32_t base = 0;  // the payload's first byte in the file
    PayloadToc toc;
    // Where the decoder is: the block it is in and how far into its bytes.
    int32_t block = -1;
    uint64_t rawDone = 0;
    uint64_t packedRead = 0;
    void* lzma = nullptr;  // the SDK's decoder record
    unsigned char dictProps[kLzmaPropsSize] = {};
    bool dictAllocated = false;
    unsigned char* in = nullptr;
    uint32_t inPos = 0, inLimit = 0;
    unsigned char* out = nullptr;
};

// Told each piece of a file's bytes in order; a code other than 0 stops the
// file with that code.
using PayloadSink = PlatError (*)(const void* data, size_t size, void* context);

// Opens the payload at offset in the file at path and reads its table;
// fileSize is the whole file's size, which must hold the payload. *problem
// tells a damaged table from a cut-short file (and from no payload there).
PlatError OpenPayload(const char* path, uint32_t offset, uint64_t fileSize, PayloadReader& reader,
                      TocProblem* problem);
// The bytes of item index into sink; 0, kErrDataDamaged, kErrCutShort, a read
// error, or the sink's code. A directory or empty file gives no bytes.
PlatError ExtractPayloadItem(PayloadReader& reader, uint32_t index, PayloadSink sink, void* context);
void ClosePayload(PayloadReader& reader);
