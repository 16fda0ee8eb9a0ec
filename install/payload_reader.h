// Reading the files of a package appended to the installer: the table, and
// each file's bytes into a sink, with its checksum checked. Coded blocks are
// decoded by two helper threads, the block a file is in and the one after it,
// each into its own window of the block's bytes; the caller's thread only
// writes. Memory: two windows (each the block's size or its dictionary's,
// whichever is smaller: at most 64 MiB as isutool packs) plus fixed buffers;
// never a whole file larger than a window, never the whole payload.
#pragma once

#include <cstdint>

#include "install/decode_handoff.h"
#include "install/payload_toc.h"
#include "platform/platform.h"

// One coded block being decoded on a helper thread, into its window; the
// thread and the reader meet only through the hand-off.
struct PayloadDecoder {
    int32_t block = -1;
    PlatThread thread = nullptr;
    PlatFile file = nullptr;  // its own handle: the helper seeks and reads on its own
    uint32_t base = 0;
    const PayloadBlock* info = nullptr;
    void* lzma = nullptr;  // the SDK's decoder record
    unsigned char* window = nullptr;
    uint64_t windowSize = 0;
    unsigned char* in = nullptr;
    DecodeHandOff handOff;
};

struct PayloadReader {
    PlatFile file = nullptr;
    uint32_t base = 0;  // the payload's first byte in the file
    PayloadToc toc;
    PayloadDecoder decoders[2];
    int32_t current = 0;  // the decoder the last file came from
    unsigned char* out = nullptr;  // stored files pass through it
    bool bulkWork = false;         // the process was lowered for the decoding threads
};

// Told each piece of a file's bytes in order; a code other than 0 stops the
// file with that code. A call with size 0 says the bytes are still being
// decoded: the chance to keep a window answering.
using PayloadSink = PlatError (*)(const void* data, size_t size, void* context);

// Opens the payload at offset in the file at path and reads its table (into
// a reader as constructed, or zeroed);
// fileSize is the whole file's size, which must hold the payload. *problem
// tells a damaged table from a cut-short file (and from no payload there).
PlatError OpenPayload(const char* path, uint32_t offset, uint64_t fileSize, PayloadReader& reader,
                      TocProblem* problem);
// The bytes of item index into sink; 0, kErrDataDamaged, kErrCutShort, a read
// error, or the sink's code. A directory or empty file gives no bytes.
PlatError ExtractPayloadItem(PayloadReader& reader, uint32_t index, PayloadSink sink, void* context);
void ClosePayload(PayloadReader& reader);
