// The marker search against the plain byte loop, on files laid out around the
// installer's real read blocks (52048 bytes): the input's payload is placed
// just before a block boundary, so that a marker, or part of one, meets the
// block end at every possible place; the file can end exactly on a boundary.
// The fast search is fed in the real blocks and in small pieces, and the
// extraction the start-up runs reads a real file through the platform.
//
// Input: layout byte, shift before the boundary, piece size, marker byte, payload.
//   layout bits 0-1: boundary after 1, 2 or 3 blocks (3 counts as 1)
//   layout bit 2:    pad the file with filler up to the next block boundary
//   layout bits 3-4: filler byte: 'x', '=', '-', NUL
//   marker bit 0:    insert the marker into the payload at (marker >> 1)
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "script/locate.h"
#include "tests/unit/script/reference_marker_search.h"

namespace {

bool SearchInPieces(const std::string& file, size_t piece, uint32_t& position) {
    MarkerSearch search;
    for (size_t at = 0;; at += piece) {
        size_t n = file.size() - at < piece ? file.size() - at : piece;
        if (FeedMarkerSearch(search, reinterpret_cast<const unsigned char*>(file.data()) + at, n)) break;
        if (n != piece) return false;
    }
    position = search.position;
    return true;
}

std::string ReadWhole(const char* name) {
    std::string bytes;
    PlatFile f;
    if (PlatOpenRead(name, &f) != 0) return "(missing)";
    char buffer[4096];
    size_t n;
    while (PlatRead(f, buffer, sizeof buffer, &n) == 0 && n > 0) bytes.append(buffer, n);
    PlatClose(f);
    return bytes;
}

void WriteWhole(const char* name, const std::string& bytes) {
    PlatFile f;
    if (PlatCreateWrite(name, &f) != 0 || PlatWrite(f, bytes.data(), bytes.size()) != 0) std::abort();
    PlatClose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const size_t blocks = 1 + data[0] % 4 % 3;
    const bool padToBoundary = data[0] & 4;
    const char filler = "x=-"[(data[0] >> 3) & 3];  // the fourth is the NUL
    const size_t boundary = blocks * kScriptChunkSize;
    const size_t piece = 1 + data[2] % 61;

    std::string payload(reinterpret_cast<const char*>(data) + 4, size - 4);
    if (data[3] & 1) payload.insert((data[3] >> 1) % (payload.size() + 1), ScriptMarker());
    std::string file(boundary - data[1], filler);
    file += payload;
    if (padToBoundary && file.size() % kScriptChunkSize)
        file.append(kScriptChunkSize - file.size() % kScriptChunkSize, filler);

    const long long expected = ReferenceMarkerSearch(file);
    for (size_t step : {kScriptChunkSize, piece}) {
        uint32_t position = 0;
        bool found = SearchInPieces(file, step, position);
        if (found != (expected >= 0)) std::abort();
        if (found && position != expected) std::abort();
    }

    // One image per process: the long hunt may run several side by side.
    char image[64], script[64];
    std::snprintf(image, sizeof image, "fuzz-marker-%d.exe", static_cast<int>(getpid()));
    std::snprintf(script, sizeof script, "fuzz-marker-%d.isu", static_cast<int>(getpid()));
    WriteWhole(image, file);
    PlatDeleteFile(script);
    ExtractedScript result = ExtractAppendedScript(image, script);
    bool extracted = result.found;
    if (extracted != (expected >= 0)) std::abort();
    if (extracted && ReadWhole(script) != file.substr(static_cast<size_t>(expected) + 1)) std::abort();
    // The bytes kept in memory are the bytes written out.
    if (extracted && result.bytes.view() != file.substr(static_cast<size_t>(expected) + 1)) std::abort();
    if (!extracted && ReadWhole(script) != "(missing)") std::abort();
    PlatDeleteFile(image);
    PlatDeleteFile(script);
    return 0;
}
