// The rules by which one script line is classified, shared by the interpreter
// and the vendor tool's check. Pure text functions.
#pragma once

#include "script/setup_script.h"
#include "support/text.h"
#include "support/utf8.h"

// The line up to its first NUL byte.
Text TextBeforeNul(const Text& raw);
// Outside the welcome text: cut at the first ";", then trim bytes 0..32.
Text CleanScriptLine(const Text& raw);
// True when a cleaned line of at least three characters may be read at all.
// Characters, not bytes: the text is UTF-8 whatever the script was written in,
// and a legacy script's "Ä" was one character. A UTF-8 script may also begin a
// line with a letter of any alphabet; a legacy one keeps to ASCII letters.
bool IsReadableLine(const Text& cleaned, TextEncoding encoding = TextEncoding::Legacy);
inline bool IsHeaderLine(const Text& cleaned) { return cleaned.front() == '['; }
// The section a header opens: the character after "[" in upper case.
char SectionOfHeader(const Text& cleaned);
// An unchanged line such as "[1]" ends the welcome text; "[Options]" does not.
bool EndsWelcomeText(const Text& raw);

struct KeyValueLine {
    Text key;
    Text value;
    char keyLetter;  // the key's second character in lower case, or 0
};
// False when "=" is missing or is the line's first or last character.
bool SplitKeyValue(const Text& cleaned, KeyValueLine& out);

// The entry a [Files] line makes, its destination as written (the interpreter
// expands it; the vendor tool matches only the source side).
FileEntry FileEntryOfLine(const KeyValueLine& line);
