#include "script/locate.h"

#include <cstdlib>

#include "platform/platform.h"
#include "script/marker_search.h"
#include "state/ids_and_texts.h"
#include "support/error_box.h"
#include "support/files.h"

namespace {

bool FindMarker(PlatFile file, unsigned char* block, uint32_t& lastByte) {
    MarkerSearch search;
    for (;;) {
        size_t n = 0;
        PlatRead(file, block, kScriptChunkSize, &n);
        if (FeedMarkerSearch(search, block, n)) break;
        if (n != kScriptChunkSize) return false;
    }
    lastByte = search.position;
    return true;
}

void CopyRest(PlatFile from, PlatFile to, unsigned char* block) {
    for (;;) {
        size_t n = 0;
        if (PlatRead(from, block, kScriptChunkSize, &n) != 0 || n == 0) return;
        if (PlatWrite(to, block, n) != 0) return;
    }
}

}  // namespace

bool ExtractAppendedScript(const char* imagePath, const char* outputName) {
    PlatFile image;
    if (PlatOpenRead(imagePath, &image) != 0) return false;
    // One block for the search and the copy; a typical executable fits in one.
    // Taken from the heap: a static array would sit in Setup.exe's data section.
    unsigned char* block = static_cast<unsigned char*>(std::malloc(kScriptChunkSize));
    uint32_t lastByte = 0;
    bool found = block && FindMarker(image, block, lastByte);
    PlatClose(image);
    if (found) {
        PlatFile out;
        PlatCreateWrite(outputName, &out);
        PlatOpenRead(imagePath, &image);
        if (out && image && PlatSeek(image, lastByte + 1) == 0) CopyRest(image, out, block);
        if (image) PlatClose(image);
        if (out) PlatClose(out);
    }
    std::free(block);
    return found;
}

void LocateScript() {
    char path[1024];
    if (PlatModulePath(path, sizeof path) != 0) return;
    ExtractAppendedScript(path, kExtractedScriptName);
}

Text ChooseScriptFile() {
    if (IsExistingFile(kScriptFileName)) return kScriptFileName;
    if (IsExistingFile(kExtractedScriptName)) return kExtractedScriptName;
    ShowErrorBox(kSetupErrorBox, "Missing Setup ISU file");
    return Text();
}

void DeleteExtractedScript() {
    PlatDeleteFile(kExtractedScriptName);
}
