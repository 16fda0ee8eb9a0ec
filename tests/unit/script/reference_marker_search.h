// The marker search as a plain byte loop over the whole file in 52048-byte
// blocks: the behaviour the fast search must match exactly.
#pragma once

#include <string>

#include "script/marker_search.h"

// Offset of the marker's last byte, or -1 when the search does not find it.
inline long long ReferenceMarkerSearch(const std::string& file) {
    int m = 0;
    long long p = 0;
    for (size_t start = 0;; start += kScriptChunkSize) {
        size_t n = file.size() - start < kScriptChunkSize ? file.size() - start : kScriptChunkSize;
        for (size_t i = 0; i < n; ++i) {
            if (file[start + i] == ScriptMarkerByte(m)) {
                if (++m == kScriptMarkerLength) return p;
            } else {
                m = 0;
            }
            ++p;
        }
        if (n != kScriptChunkSize) return -1;
    }
}

inline std::string ScriptMarker() {
    std::string marker;
    for (int i = 0; i < kScriptMarkerLength; ++i) marker += ScriptMarkerByte(i);
    return marker;
}
