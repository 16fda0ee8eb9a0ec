/*
 * Maps the log's sections and keys to their text and back. Headers are found by position in
 * kSectionHeaders, and keys through the kLogKeys table, whose rows the writer walks and the reader
 * looks up by section and letter. LogKeyText and SetLogKey reach each key's LogValues field
 * through TextField, except the launch flag, a bool written as the single value "u". It also
 * builds the log's path and the uninstall entry's name.
 */
#include "uninstall_data/log_format.h"

#include "support/paths.h"
#include "support/registry.h"
#include "support/strings.h"

// Indexed by LogSection's value, so this order must match the enum's.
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

// Within a section, row order is the order the writer writes; LogKeyOf returns the first row whose
// section and letter match.
const LogKeyRow kLogKeys[] = {
    {LogKey::Name, LogSection::App, 'n', true},
    {LogKey::BaseName, LogSection::App, 'b', false},
    {LogKey::EntryName, LogSection::App, 'u', false},
    {LogKey::PathA, LogSection::Paths, 'a', true},
    {LogKey::PathI, LogSection::Paths, 'i', true},
    {LogKey::PathO, LogSection::Paths, 'o', true},
    {LogKey::PathT, LogSection::Paths, 't', true},
    {LogKey::PathW, LogSection::Paths, 'w', true},
    {LogKey::LaunchFirst, LogSection::Options, 'y', false},
    {LogKey::Extra, LogSection::Options, 'l', false},
};
const int kLogKeyCount = sizeof kLogKeys / sizeof kLogKeys[0];

// Lowering first lets "~N=" and "~n=" both find the 'n' row; letter 0, which KeyLetter gives for a
// malformed key, matches no row.
const LogKeyRow* LogKeyOf(LogSection section, char letter) {
    letter = LowerChar(letter);
    for (const LogKeyRow& row : kLogKeys)
        if (row.section == section && row.letter == letter) return &row;
    return nullptr;
}

namespace {

// The one place a key meets its field, for the writer and the reader alike.
Text* TextField(LogValues& v, LogKey key) {
    switch (key) {
    case LogKey::Name: return &v.n;
    case LogKey::BaseName: return &v.b;
    case LogKey::EntryName: return &v.u;
    case LogKey::PathA: return &v.paths.a;
    case LogKey::PathI: return &v.paths.i;
    case LogKey::PathO: return &v.paths.o;
    case LogKey::PathT: return &v.paths.t;
    case LogKey::PathW: return &v.paths.w;
    case LogKey::Extra: return &v.extraValue;
    // LaunchFirst has no Text field; LogKeyText and SetLogKey handle it before they call here.
    case LogKey::LaunchFirst: break;
    }
    return nullptr;
}

}  // namespace

Text LogKeyText(const LogValues& values, LogKey key) {
    if (key == LogKey::LaunchFirst) return values.launchBeforeRemoval ? Text(kLaunchBeforeRemoval) : Text();
    return *TextField(const_cast<LogValues&>(values), key);
}

bool SetLogKey(LogValues& values, LogKey key, const Text& value) {
    if (key == LogKey::LaunchFirst) {
        // Only "u" is accepted, so a "~y=" line with any other text is one the reader refuses.
        if (value != kLaunchBeforeRemoval) return false;
        values.launchBeforeRemoval = true;
        return true;
    }
    *TextField(values, key) = value;
    return true;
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

// For example, n "My App" with an empty u gives "My App"; with u "MyAppX" it gives "MyAppX".
Text UninstallEntryName(const Text& n, const Text& u) { return u.empty() ? n : u; }
