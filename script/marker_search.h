// Search for the marker in front of an appended script. Window-free so that
// the installer, the vendor tool and the fuzz target share one definition.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kScriptMarkerLength = 17;
constexpr size_t kScriptChunkSize = 52048;

// Marker byte number i (0..16) in forward order. The forward marker must never
// appear in the executable image, or the search would stop on the program's own
// data instead of the appended script.
char ScriptMarkerByte(int i);

struct MarkerSearch {
    int matched = 0;        // marker bytes matched so far
    uint32_t position = 0;  // offset of the byte being examined
    bool found = false;     // position is then the offset of the marker's last byte
};

// Feeds the next block of the file. Returns true once the marker is complete.
// A partial match carries over to the next block. The byte that breaks a partial
// match is not compared again with the first marker byte, so a marker preceded
// by "=" is not found there; installers in the field rely on exactly this.
bool FeedMarkerSearch(MarkerSearch& search, const unsigned char* block, size_t size);
