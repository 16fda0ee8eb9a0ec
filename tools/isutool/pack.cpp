/*
 * Writes a packed installer: the image, the marker, the script and its end byte, and optionally a
 * payload. MarkerEndAfterAppending lets a caller check that the installer's marker search would
 * stop at the appended marker and not inside the image. OutputOverwritesInput refuses an output
 * that is one of the inputs. WritePackedInstaller writes everything to a temporary file, then
 * renames it over the output.
 */
#include "tools/isutool/pack.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "script/marker_search.h"

namespace {

// The script reader takes this byte as the end of the file, so whatever a
// signing tool appends after the script is never read as script lines.
constexpr char kEndOfScript = 26;

// One byte from ScriptMarkerByte for each of the kScriptMarkerLength positions.
std::string Marker() {
    std::string marker;
    for (int i = 0; i < kScriptMarkerLength; ++i) marker += ScriptMarkerByte(i);
    return marker;
}

}  // namespace

long long MarkerEndAfterAppending(const std::string& image) {
    MarkerSearch search;
    const std::string marker = Marker();
    // Both feeds go to one search state, so a match found inside the image returns its position
    // there, before the appended marker is reached; -1 means neither feed reported a match.
    if (FeedMarkerSearch(search, reinterpret_cast<const unsigned char*>(image.data()), image.size()) ||
        FeedMarkerSearch(search, reinterpret_cast<const unsigned char*>(marker.data()), marker.size()))
        return search.position;
    return -1;
}

std::string OutputOverwritesInput(const std::string& output, const std::vector<std::string>& inputs) {
    for (const std::string& input : inputs) {
        std::error_code error;
        // With an error code, a failed comparison (such as an input that does not exist) gives
        // false, so that input is passed over.
        if (std::filesystem::equivalent(output, input, error))
            return output + " is " + input + " itself; packing would overwrite it. Nothing written.";
    }
    return "";
}

std::string WritePackedInstaller(const std::string& image, const std::string& script, const std::string& output,
                                 std::vector<PackItem>* items, PayloadFigures* figures) {
    // A name of our own beside the output: never one that is there already.
    std::string temporary;
    // The empty check makes the loop run at least once; names .isutool0.tmp to .isutool999.tmp are
    // tried.
    for (int n = 0; temporary.empty() || std::filesystem::exists(temporary); ++n) {
        if (n == 1000) return "no free temporary name beside " + output;
        temporary = output + ".isutool" + std::to_string(n) + ".tmp";
    }
    std::string problem;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot create " + temporary;
        out << image << Marker();
        if (items) {
            // When the script holds no Ctrl-Z, find gives npos and the whole script is kept.
            out << script.substr(0, script.find(kEndOfScript)) << kEndOfScript;
            PayloadFigures unused;
            // With figures null, the counts go to a local that is thrown away.
            problem = WritePayload(*items, out, figures ? *figures : unused);
        } else {
            out << script << kEndOfScript;
        }
        // Flushing inside the scope lets a failed write show in !out before the file closes and
        // before any rename.
        out.flush();
        if (problem.empty() && !out) problem = "cannot write " + temporary;
    }
    if (!problem.empty()) {
        std::remove(temporary.c_str());
        return problem;
    }
    std::error_code error;
    std::filesystem::rename(temporary, output, error);
    if (error) {
        std::remove(temporary.c_str());
        return "cannot rename " + temporary + " to " + output + ": " + error.message();
    }
    return "";
}
