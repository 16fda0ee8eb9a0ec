#include "install/uninstall_log_format.h"

#include "support/paths.h"
#include "support/registry.h"

static const char* const kSectionHeaders[kLogSectionCount] = {
    "[DelApp]", "[DelPaths]", "[DelFiles]", "[DelGroupIcons]", "[DelSpecialIcons]", "[DelOptions]",
};

const char* LogSectionHeader(LogSection section) { return kSectionHeaders[static_cast<int>(section)]; }

bool LogSectionOf(const Text& line, LogSection* section) {
    for (int k = 0; k < kLogSectionCount; ++k)
        if (line == kSectionHeaders[k]) {
            *section = static_cast<LogSection>(k);
            return true;
        }
    return false;
}

const SpecialIconKind kSpecialIcons[kSpecialIconCount] = {
    {'s', kCsidlStartup},
    {'d', kCsidlDesktop},
    {'m', kCsidlStartMenu},
    {'r', kCsidlPrograms},
};

int SpecialIconSlot(char letter) {
    for (int k = 0; k < kSpecialIconCount; ++k)
        if (kSpecialIcons[k].letter == letter) return k;
    return -1;
}

Text UninstallLogFileName(const Text& n) { return n + kLogExtension; }

Text UninstallLogName(const Text& o, const Text& n) { return WithTrailingBackslash(o) + UninstallLogFileName(n); }

Text UninstallEntryName(const Text& n, const Text& u) { return u.empty() ? n : u; }
