// The table of contents of a package appended to the installer: read from its
// bytes with every number checked against the payload, and searched the way
// the copy step searches a folder.
#pragma once

#include <cstdint>

#include "support/payload_format.h"
#include "support/text.h"

struct PayloadBlock {
    uint64_t packedOffset;  // from the payload's first byte
    uint64_t packedSize;
    uint64_t rawSize;
    uint8_t method;  // kBlockStored or kBlockLzma
    unsigned char props[kLzmaPropsSize];
};

struct PayloadItem {
    uint32_t attributes;
    uint64_t writeTime;  // 100 ns since 1601, UTC
    uint64_t size;
    uint32_t block;
    uint64_t offsetInBlock;
    uint32_t crc;
    const char* name;  // into the table's bytes; "\" between the pieces
    uint16_t nameLength;
    uint16_t folderLength;  // of the name's folder part, with its "\"
};

struct PayloadToc {
    uint64_t payloadSize = 0;  // header, table and blocks
    uint32_t blockCount = 0;
    uint32_t itemCount = 0;
    PayloadBlock* blocks = nullptr;
    PayloadItem* items = nullptr;
    unsigned char* bytes = nullptr;  // the table as read, which the names point into
};

enum class TocProblem { None, NotPayload, Damaged };

// Reads the header (kPayloadHeaderSize bytes); *tocSize is how many bytes of
// table follow it.
TocProblem ReadPayloadHeader(const unsigned char* header, uint32_t* tocSize, PayloadToc& toc);
// Takes the table (owned by toc afterwards, freed by FreePayloadToc) and checks
// it: the checksum, every block inside the payload, every file inside its
// block, names that stay below the package folder.
TocProblem ReadPayloadTable(unsigned char* table, uint32_t tocSize, PayloadToc& toc);
// Both from one buffer holding header and table, for tools and tests; the
// bytes are copied.
TocProblem ParsePayloadToc(const unsigned char* bytes, size_t size, PayloadToc& toc);
void FreePayloadToc(PayloadToc& toc);

Text PayloadItemName(const PayloadItem& item);  // without its folder
Text PayloadItemPath(const PayloadItem& item);  // with it

// The next item from index `from` on that a folder search for subFolder +
// pattern would find ("\"-terminated sub-folder or empty, matched without
// case by Windows' rules, support/name_case.h), leaving out those with an attribute of excludeAttributes; -1 when none.
int32_t FindPayloadItem(const PayloadToc& toc, const Text& subFolder, const Text& pattern, uint32_t excludeAttributes,
                        int32_t from);
