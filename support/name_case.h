// Names without case, as Windows compares file names: each character
// upper-cased by the system's table (PlatUpcaseUnit: no language's rules, one
// character for one, ß stays ß), then compared. The one case-blind comparison
// of names, paths and words in both programs and the tool; the folder search
// Windows does and the payload's search, the record's merge and the
// uninstaller's rules therefore agree on which names are one. Bytes that are
// not UTF-8 (a legacy name) compare as themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/text.h"

// <0, 0 or >0: an order of names without case (by upper-cased code point).
int32_t CompareNameNoCase(std::string_view a, std::string_view b);
inline int32_t CompareTextNoCase(const Text& a, const Text& b) { return CompareNameNoCase(a.view(), b.view()); }
inline bool SameNameNoCase(std::string_view a, std::string_view b) { return CompareNameNoCase(a, b) == 0; }
// The text with every letter upper-cased by the same table: two texts are one
// name exactly when their UpperText are equal.
Text UpperText(const Text& s);
// A hash of the name without case, the same for every spelling of one name.
uint32_t NameCaseHash(std::string_view name, uint32_t seed);
// A folder search's match of one name against a pattern: "*" any characters,
// "?" one character, without case; a pattern ending in ".*" or "." also takes
// a name without an extension, as the system's search does.
bool MatchesNamePattern(const char* pattern, size_t patternLength, const char* name, size_t nameLength);
