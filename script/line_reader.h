// Reads a setup script line by line, as the installer always has: CR or CR LF
// ends a line, a lone LF stays inside it, byte 26 ends the file. Shared by the
// interpreter and the vendor tool so that both see the same lines.
#pragma once

#include <cstddef>

#include "support/text.h"

// Fills buffer with up to size bytes of the source; 0 at its end.
using ReadBlockProc = size_t (*)(void* source, char* buffer, size_t size);

struct LineReader {
    ReadBlockProc readBlock = nullptr;
    void* source = nullptr;
    char buffer[4096];
    size_t pos = 0;
    size_t len = 0;
    bool atEnd = false;
};

void StartLineReader(LineReader& reader, ReadBlockProc readBlock, void* source);
// The next line without its line end; false at the end of the file.
bool ReadScriptLine(LineReader& reader, Text& line);

// Sources: a platform file (nullptr reads as empty) and bytes in memory.
size_t ReadFromPlatFile(void* file, char* buffer, size_t size);
struct MemorySource {
    const char* data;
    size_t size;
    size_t pos;
};
size_t ReadFromMemory(void* memorySource, char* buffer, size_t size);
