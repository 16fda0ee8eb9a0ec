#include "script/locate.h"

#include <cstdlib>
#include <cstring>

#include "script/marker_search.h"
#include "state/ids_and_texts.h"
#include "support/error_box.h"
#include "support/files.h"
#include "support/payload_format.h"

namespace {

// The script this run found appended to its executable. The passes take it
// from here rather than from "Install.isu", which a second copy started from
// the same folder rewrites and then deletes, and which a full disk cuts short.
ExtractedScript Appended;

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

void Keep(PlatFile to, const unsigned char* block, size_t n, ExtractedScript& result) {
    result.bytes += std::string_view(reinterpret_cast<const char*>(block), n);
    if (result.writeError == 0) result.writeError = PlatWrite(to, block, n);
}

// True when the package's payload begins at offset: then the script ends
// with the Ctrl-Z before it.
bool PayloadStartsAt(PlatFile from, uint32_t offset) {
    unsigned char magic[sizeof kPayloadMagic];
    size_t n = 0;
    bool found = PlatSeek(from, offset) == 0 && PlatRead(from, magic, sizeof magic, &n) == 0 && n == sizeof magic &&
                 std::memcmp(magic, kPayloadMagic, sizeof magic) == 0;
    if (!found) PlatSeek(from, offset);
    return found;
}

// Writing stops at the first failed write, as it always has; reading goes on,
// so that the script itself is complete whatever the disk took. Only a
// payload after the first Ctrl-Z ends the reading there.
void CopyRest(PlatFile from, PlatFile to, uint32_t start, unsigned char* block, ExtractedScript& result) {
    uint32_t at = start;
    bool endSeen = false;
    for (;;) {
        size_t n = 0;
        if (PlatRead(from, block, kScriptChunkSize, &n) != 0 || n == 0) return;
        const void* end = endSeen ? nullptr : std::memchr(block, 26, n);
        if (end) {
            endSeen = true;
            size_t upTo = static_cast<size_t>(static_cast<const unsigned char*>(end) - block) + 1;
            Keep(to, block, upTo, result);
            if (PayloadStartsAt(from, at + static_cast<uint32_t>(upTo))) {
                result.payloadOffset = at + static_cast<uint32_t>(upTo);
                return;
            }
            n = upTo;
        } else {
            Keep(to, block, n, result);
        }
        at += static_cast<uint32_t>(n);
    }
}

Text ReadWholeFile(const char* name) {
    Text content;
    // A file that exists but cannot be opened reads as an empty script.
    PlatFile file;
    if (PlatOpenRead(name, &file) != 0) return content;
    char block[4096];
    size_t n = 0;
    while (PlatRead(file, block, sizeof block, &n) == 0 && n > 0) content += std::string_view(block, n);
    PlatClose(file);
    return content;
}

}  // namespace

ExtractedScript ExtractAppendedScript(const char* imagePath, const char* outputName) {
    ExtractedScript result;
    PlatFile image;
    if (PlatOpenRead(imagePath, &image) != 0) return result;
    // One block for the search and the copy; a typical executable fits in one.
    // Taken from the heap: a static array would sit in Setup.exe's data section.
    unsigned char* block = static_cast<unsigned char*>(std::malloc(kScriptChunkSize));
    uint32_t lastByte = 0;
    result.found = block && FindMarker(image, block, lastByte);
    PlatClose(image);
    if (result.found) {
        PlatFile out = nullptr;
        result.writeError = PlatCreateWrite(outputName, &out);
        if (PlatOpenRead(imagePath, &image) == 0) {
            if (PlatSeek(image, lastByte + 1) == 0) CopyRest(image, out, lastByte + 1, block, result);
            PlatClose(image);
        }
        if (out) PlatClose(out);
    }
    std::free(block);
    return result;
}

void LocateScriptIn(const char* imagePath) {
    Appended = imagePath ? ExtractAppendedScript(imagePath, kExtractedScriptName) : ExtractedScript();
    if (Appended.found && Appended.writeError != 0 && !Appended.bytes.empty()) {
        char reason[256];
        size_t n = PlatErrorText(Appended.writeError, reason, sizeof reason);
        ShowErrorBox(kSetupErrorBox, Text("Could not write ") + kExtractedScriptName + " completely (" +
                                         Text(reason, n < sizeof reason ? n : sizeof reason - 1) +
                                         "); Setup goes on with the script it carries.");
    }
}

void LocateScript() {
    Text path = ProgramPath();
    if (!path.empty()) LocateScriptIn(path.c_str());
}

Text ChooseScriptFile() {
    if (IsExistingFile(kScriptFileName)) return kScriptFileName;
    if (IsExistingFile(kExtractedScriptName)) return kExtractedScriptName;
    ShowErrorBox(kSetupErrorBox, "Missing Setup ISU file");
    return Text();
}

bool ReadChosenScript(Text& script) {
    // The bytes this run extracted stand for "Install.isu" also when the file
    // could not be written at all (the failure was reported at extraction).
    if (Appended.found && !IsExistingFile(kScriptFileName)) {
        script = Appended.bytes;
        return true;
    }
    Text name = ChooseScriptFile();
    if (name.empty()) return false;
    script = ReadWholeFile(name.c_str());
    return true;
}

void DeleteExtractedScript() {
    PlatDeleteFile(kExtractedScriptName);
}

uint32_t AppendedPayloadOffset() { return Appended.found ? Appended.payloadOffset : 0; }
