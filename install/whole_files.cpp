/*
 * Reads or writes a whole file through the platform's block calls.
 */
#include "install/whole_files.h"

#include "install/copy_rules.h"
#include "support/files.h"

PlatError ReadWholeFile(const Text& name, Text* content) {
    *content = Text();
    PlatFile file = nullptr;
    if (PlatError code = PlatOpenRead(name.c_str(), &file)) return code;
    char buffer[16384];
    PlatError code = 0;
    for (;;) {
        size_t got = 0;
        code = PlatRead(file, buffer, sizeof buffer, &got);
        // A read error ends the loop with content holding what was read before it; got 0 marks the
        // end with code 0.
        if (code != 0 || got == 0) break;
        *content += std::string_view(buffer, got);
    }
    PlatClose(file);
    return code;
}

PlatError WriteWholeFile(const Text& name, const Text& content) {
    int32_t n = 0;
    while (IsExistingFile(TempCopyName(name, n))) ++n;
    Text temp = TempCopyName(name, n);
    PlatFile file = nullptr;
    if (PlatError code = PlatCreateWrite(temp.c_str(), &file)) return code;
    PlatError code = PlatWrite(file, content.data(), content.size());
    PlatClose(file);
    if (code == 0) code = PlatMoveReplace(temp.c_str(), name.c_str());
    // A failed write or move removes the temporary copy, and the target is left untouched.
    if (code != 0) PlatDeleteFile(temp.c_str());
    return code;
}
