#include "support/paths.h"

#include "support/utf8.h"

// Position (from 1) of the last character of s found in delimiters; 0 if none.
static size_t LastDelimiter(const Text& s, const char* delimiters) {
    for (size_t i = s.size(); i > 0; --i)
        for (const char* d = delimiters; *d; ++d)
            if (s[i - 1] == *d) return i;
    return 0;
}

static const size_t kMaxNamePart = 255;

Text FilePathPart(const Text& path) { return path.Sub(0, LastDelimiter(path, "\\:")); }

Text FileDirPart(const Text& path) {
    size_t i = LastDelimiter(path, "\\:");
    if (i > 1 && path[i - 1] == '\\' && path[i - 2] != ':' && path[i - 2] != '\\') --i;
    return path.Sub(0, i);
}

// The limit counts characters, so that it never cuts one of a UTF-8 name in two.
Text FileNamePart(const Text& path) { return SubChars(path, LastDelimiter(path, "\\:"), kMaxNamePart); }

Text FileExtPart(const Text& path) {
    size_t i = LastDelimiter(path, ".\\:");
    if (i == 0 || path[i - 1] != '.') return Text();
    return SubChars(path, i - 1, kMaxNamePart);
}

Text ReplaceFileExt(const Text& name, const Text& newExt) {
    size_t i = LastDelimiter(name, ".\\:");
    if (i > 0 && name[i - 1] == '.') return name.Sub(0, i - 1) + newExt;
    return name + newExt;
}

Text WithTrailingBackslash(const Text& s) {
    if (s.empty() || s.back() == '\\') return s;
    return s + '\\';
}

Text WithoutTrailingBackslash(const Text& s) {
    if (s.back() != '\\') return s;
    return s.Sub(0, s.size() - 1);
}
