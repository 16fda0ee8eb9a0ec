#include "script/marker_search.h"

#include <cstring>

namespace {

// Held reversed, and read from its last character, so that the forward marker
// never occurs in the program's own image.
const char kReversedMarker[] = "--==usi.puteS--==";

}  // namespace

char ScriptMarkerByte(int i) {
    // volatile keeps the compiler from building a forward copy of the constant.
    const volatile char* reversed = kReversedMarker;
    return reversed[kScriptMarkerLength - 1 - i];
}

bool FeedMarkerSearch(MarkerSearch& search, const unsigned char* block, size_t size) {
    if (search.found) return true;
    const unsigned char first = static_cast<unsigned char>(ScriptMarkerByte(0));
    size_t i = 0;
    while (i < size) {
        if (search.matched == 0) {
            // Bytes that cannot start the marker only advance the position.
            const void* hit = std::memchr(block + i, first, size - i);
            size_t next = hit ? static_cast<size_t>(static_cast<const unsigned char*>(hit) - block) : size;
            search.position += static_cast<uint32_t>(next - i);
            i = next;
            if (i == size) break;
        }
        if (block[i] == static_cast<unsigned char>(ScriptMarkerByte(search.matched))) {
            if (++search.matched == kScriptMarkerLength) {
                search.found = true;
                return true;
            }
        } else {
            search.matched = 0;
        }
        ++search.position;
        ++i;
    }
    return false;
}
