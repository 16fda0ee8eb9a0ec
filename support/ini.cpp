/*
 * Keeps one current INI file, section and mode in globals, so that a routine listing its settings
 * through the Sync helpers loads them in read mode and saves them in write mode. IniOpenSection
 * sets that state and must come before the Sync calls. Reads go through a heap buffer into
 * PlatProfileRead and are parsed by TextToIntDef. Writes go through PlatProfileWrite, and a failed
 * write raises its error box at most once per run.
 */
#include "support/ini.h"

#include <cstdlib>

#include "platform/platform.h"
#include "support/error_box.h"
#include "support/strings.h"

Text IniFileName;
Text IniSection;
int32_t IniMode = 0;
bool IniWriteEnabled = true;
bool IniErrorShown = false;

void IniOpenSection(const Text& fileName, const Text& section, int32_t mode) {
    // An empty name keeps the file already set, so later sections of the same file can pass "".
    if (!fileName.empty()) IniFileName = fileName;
    IniSection = section;
    // The erase happens here, once, before any key is written; IniMode is then stored as write, so
    // the Sync helpers only ever meet read or write.
    if (mode == kIniEraseThenWrite) {
        IniEraseSection();
        mode = kIniWrite;
    }
    IniMode = mode;
}

void IniEraseSection() { PlatProfileWrite(IniSection.c_str(), nullptr, nullptr, IniFileName.c_str()); }

Text IniReadString(const Text& section, const Text& key, const Text& def) {
    // From the heap: too large for a comfortable stack frame, and a static
    // array would land in Setup.exe's data section (16 KB of the size budget).
    constexpr size_t kSize = 16001;
    char* buffer = static_cast<char*>(std::malloc(kSize));
    // If the allocation fails, def comes back without reading the file.
    if (!buffer) return def;
    size_t n = PlatProfileRead(section.c_str(), key.c_str(), def.c_str(), buffer, kSize,
                               IniFileName.c_str());
    Text result(buffer, n);
    std::free(buffer);
    return result;
}

int32_t IniReadInteger(const Text& section, const Text& key, int32_t def) {
    // The empty default makes both a missing value and a non-numeric one fall to def: "abc" gives
    // def, "$1F" gives 31.
    return TextToIntDef(IniReadString(section, key, Text()), def);
}

bool IniReadBool(const Text& section, const Text& key, bool def) {
    // Any non-zero number is true: "2" and "-1" both give true.
    return IniReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniWriteString(const Text& section, const Text& key, const Text& value) {
    const char* data = value.empty() ? nullptr : value.c_str();
    // A zero return is success; any other value goes on to the one-time box.
    if (PlatProfileWrite(section.c_str(), key.c_str(), data, IniFileName.c_str()) == 0) return;
    if (IniErrorShown) return;
    // Shown once: a run that cannot write its INI file would otherwise box on every key.
    ShowErrorBox(kIniWriteErrorBox, "In File: " + IniFileName);
    IniErrorShown = true;
}

void IniWriteBool(const Text& section, const Text& key, bool value) {
    IniWriteString(section, key, value ? "1" : "0");
}

bool IniSyncBool(const Text& key, bool value) {
    // In read mode the passed value is the default. Any mode other than read or write, such as 0
    // before the first open, neither reads nor writes.
    if (IniMode == kIniRead) return IniReadBool(IniSection, key, value);
    if (IniMode == kIniWrite && IniWriteEnabled) IniWriteBool(IniSection, key, value);
    return value;
}

Text IniSyncString(const Text& key, const Text& value) {
    if (IniMode == kIniRead) return IniReadString(IniSection, key, value);
    if (IniMode == kIniWrite && IniWriteEnabled) IniWriteString(IniSection, key, value);
    return value;
}
