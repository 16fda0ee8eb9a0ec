#include "tools/isutool/pack.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "script/marker_search.h"

namespace {

// The script reader takes this byte as the end of the file, so whatever a
// signing tool appends after the script is never read as script lines.
constexpr char kEndOfScript = 26;

std::string Marker() {
    std::string marker;
    for (int i = 0; i < kScriptMarkerLength; ++i) marker += ScriptMarkerByte(i);
    return marker;
}

}  // namespace

long long MarkerEndAfterAppending(const std::string& image) {
    MarkerSearch search;
    const std::string marker = Marker();
    if (FeedMarkerSearch(search, reinterpret_cast<const unsigned char*>(image.data()), image.size()) ||
        FeedMarkerSearch(search, reinterpret_cast<const unsigned char*>(marker.data()), marker.size()))
        return search.position;
    return -1;
}

std::string WritePackedInstaller(const std::string& image, const std::string& script, const std::string& output) {
    const std::string temporary = output + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot create " + temporary;
        out << image << Marker() << script << kEndOfScript;
        out.flush();
        if (!out) {
            out.close();
            std::remove(temporary.c_str());
            return "cannot write " + temporary;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, output, error);
    if (error) {
        std::remove(temporary.c_str());
        return "cannot rename " + temporary + " to " + output + ": " + error.message();
    }
    return "";
}
