/*
 * Classifies one setup-script line with pure text functions and no shared state. Callers cut the
 * raw line at its first NUL, clean it, and check that it is readable. They then tell a header from
 * a key/value line and turn a [Files] line into a FileEntry.
 */
#include "script/script_line.h"

#include "support/paths.h"
#include "support/strings.h"

Text TextBeforeNul(const Text& raw) {
    return raw.Sub(0, raw.Find('\0'));
}

Text CleanScriptLine(const Text& raw) {
    // Any ";" starts a comment, even one inside a value: "~a=C:\x ; note" becomes "~a=C:\x".
    size_t semicolon = raw.Find(';');
    return TrimBlanks(semicolon == Text::npos ? raw : raw.Sub(0, semicolon));
}

bool IsReadableLine(const Text& cleaned, TextEncoding encoding) {
    // Checking bytes first keeps index 0 in range. Counting characters rejects a line made of two
    // multi-byte characters.
    if (cleaned.size() < 3 || Utf8CharCount(cleaned.view()) < 3) return false;
    char c = cleaned[0];
    if (c == '!' || c == '#' || c == '*' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
        (c >= 'a' && c <= 'z') || c == '[' || c == '^' || c == '~')
        return true;
    size_t length = 0;
    return encoding == TextEncoding::Utf8 && IsLetterCodePoint(DecodeFirst(cleaned.view(), &length));
}

char SectionOfHeader(const Text& cleaned) {
    // Index 1 exists, since IsReadableLine has already required at least three characters.
    return UpperChar(cleaned[1]);
}

bool EndsWelcomeText(const Text& raw) {
    // Reads the raw line, so "[1]" matches, while "[Options]" fails because raw[2] is 'p'.
    return raw.size() >= 3 && raw[0] == '[' && raw[2] == ']';
}

bool SplitKeyValue(const Text& cleaned, KeyValueLine& out) {
    size_t eq = cleaned.Find('=');
    if (eq == Text::npos || eq == 0 || eq + 1 == cleaned.size()) return false;
    out.key = TrimBlanks(cleaned.Sub(0, eq));
    out.value = TrimBlanks(cleaned.Sub(eq + 1));
    // For "~a", keyLetter is 'a'. A one-character key gives '\0'.
    out.keyLetter = out.key.size() >= 2 ? LowerChar(out.key[1]) : '\0';
    return true;
}

FileEntry FileEntryOfLine(const KeyValueLine& line) {
    FileEntry entry;
    Text key = line.key;
    // For "!app.exe", CopyFlag becomes '!', SourceBase "app" and SourceExt ".exe".
    if (key[0] == '!' || key[0] == '#' || key[0] == '^') {
        entry.CopyFlag = key[0];
        key = key.Sub(1);
    }
    // A value of "~a\bin" gives DestLetter 'a'.
    entry.DestLetter = line.value.size() >= 2 ? LowerChar(line.value[1]) : '\0';
    entry.DestFolder = line.value;
    entry.SourceBase = ReplaceFileExt(key, Text());
    entry.SourceExt = FileExtPart(key);
    return entry;
}
