#include "script/locate.h"

#include "platform/platform.h"
#include "script/marker_search.h"
#include "script/setup_error.h"
#include "support/files.h"

const char kScriptFileName[] = "Setup.isu";
const char kExtractedScriptName[] = "Install.isu";

namespace {

// One block buffer for the search and the copy; a typical executable fits in one.
unsigned char g_block[kScriptChunkSize];

bool FindMarker(PlatFile file, uint32_t& lastByte) {
    MarkerSearch search;
    for (;;) {
        size_t n = PlatRead(file, g_block, kScriptChunkSize);
        if (FeedMarkerSearch(search, g_block, n)) break;
        if (n != kScriptChunkSize) return false;
    }
    lastByte = search.position;
    return true;
}

void CopyRest(PlatFile from, PlatFile to) {
    for (;;) {
        size_t n = PlatRead(from, g_block, kScriptChunkSize);
        if (n == 0) return;
        if (PlatWrite(to, g_block, n) != n) return;
    }
}

}  // namespace

bool ExtractAppendedScript(const char* imagePath, const char* outputName) {
    PlatFile image = PlatOpenRead(imagePath);
    if (!image) return false;
    uint32_t lastByte = 0;
    bool found = FindMarker(image, lastByte);
    PlatClose(image);
    if (!found) return false;

    PlatFile out = PlatCreateWrite(outputName);
    image = PlatOpenRead(imagePath);
    if (out && image && PlatSeek(image, lastByte + 1)) CopyRest(image, out);
    if (image) PlatClose(image);
    if (out) PlatClose(out);
    return true;
}

void LocateScript() {
    char path[1024];
    if (PlatModulePath(path, sizeof path) == 0) return;
    ExtractAppendedScript(path, kExtractedScriptName);
}

Text ChooseScriptFile() {
    if (IsExistingFile(kScriptFileName)) return kScriptFileName;
    if (IsExistingFile(kExtractedScriptName)) return kExtractedScriptName;
    ShowSetupError("Missing Setup ISU file");
    return Text();
}

void DeleteExtractedScript() {
    PlatDeleteFile(kExtractedScriptName);
}
