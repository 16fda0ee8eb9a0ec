// The fast marker search against the plain byte loop, with the file fed in
// pieces whose sizes come from the input, so that partial matches meet block
// ends at every possible place.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/unit/script/reference_marker_search.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t piece = 1 + data[0] % 61;
    std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
    // A marker written at a place the input chooses makes finds common.
    if (size > 2 && data[1] & 1) file.insert(data[2] % file.size(), ScriptMarker());

    MarkerSearch search;
    bool found = false;
    for (size_t at = 0; at < file.size() && !found; at += piece) {
        size_t n = file.size() - at < piece ? file.size() - at : piece;
        found = FeedMarkerSearch(search, reinterpret_cast<const unsigned char*>(file.data()) + at, n);
    }
    long long expected = ReferenceMarkerSearch(file);
    if (found != (expected >= 0)) std::abort();
    if (found && static_cast<long long>(search.position) != expected) std::abort();
    return 0;
}
