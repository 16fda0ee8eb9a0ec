/*
 * Buffers a source through readBlock in 4096-byte blocks and splits it into lines. PeekByte
 * refills the buffer when it is used up and makes byte 26 a lasting end. ReadScriptLine copies
 * runs of bytes up to a CR and swallows one LF after it. StartLineReader must run before the first
 * read.
 */
#include "script/line_reader.h"

#include <cstring>

#include "platform/platform.h"

namespace {

constexpr char kEndOfFileByte = 26;

// The next byte without consuming it; -1 at the end of the file.
int PeekByte(LineReader& r) {
    if (r.pos == r.len) {
        if (r.atEnd) return -1;
        r.pos = 0;
        // A null readBlock reads as an empty source.
        r.len = r.readBlock ? r.readBlock(r.source, r.buffer, sizeof r.buffer) : 0;
        if (r.len == 0) {
            r.atEnd = true;
            return -1;
        }
    }
    if (r.buffer[r.pos] == kEndOfFileByte) {
        r.atEnd = true;
        // Cutting len to pos hides the bytes after byte 26, and atEnd stops any refill.
        r.len = r.pos;
        return -1;
    }
    return static_cast<unsigned char>(r.buffer[r.pos]);
}

}  // namespace

void StartLineReader(LineReader& reader, ReadBlockProc readBlock, void* source) {
    reader.readBlock = readBlock;
    reader.source = source;
    reader.pos = 0;
    reader.len = 0;
    reader.atEnd = false;
}

bool ReadScriptLine(LineReader& r, Text& line) {
    line = Text();
    // Returns false only when nothing is left; a last line without a CR is still returned.
    if (PeekByte(r) < 0) return false;
    for (;;) {
        if (PeekByte(r) < 0) return true;
        // Take the run of ordinary bytes in the buffer at once.
        size_t start = r.pos;
        while (r.pos < r.len && r.buffer[r.pos] != '\r' && r.buffer[r.pos] != kEndOfFileByte) ++r.pos;
        if (r.pos > start) line += std::string_view(r.buffer + start, r.pos - start);
        // "a\r\nb" gives "a", then "b"; a lone LF stays inside the line.
        if (r.pos < r.len && r.buffer[r.pos] == '\r') {
            ++r.pos;
            // The peek may refill the buffer, so a CR at the end of one block still pairs with an
            // LF at the start of the next.
            if (PeekByte(r) == '\n') ++r.pos;
            return true;
        }
    }
}

size_t ReadFromPlatFile(void* file, char* buffer, size_t size) {
    size_t got = 0;
    // A read error ends the script like its end does.
    if (file) PlatRead(file, buffer, size, &got);
    return got;
}

size_t ReadFromMemory(void* memorySource, char* buffer, size_t size) {
    MemorySource& m = *static_cast<MemorySource*>(memorySource);
    // The count is limited to the bytes remaining, so it is 0 once the data is used up.
    size_t n = m.size - m.pos < size ? m.size - m.pos : size;
    if (n) std::memcpy(buffer, m.data + m.pos, n);
    m.pos += n;
    return n;
}
