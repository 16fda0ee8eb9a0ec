/*
 * Converts between UTF-8 and the legacy code page with the platform's two-call pattern, and
 * decides in which encoding script text and uninstall log bytes are read and written.
 */
#include "support/encoding.h"

#include "platform/platform.h"

Text LegacyToUtf8(std::string_view bytes) {
    // The first call, with no buffer, gives the size; the second fills the buffer, and a shorter
    // second answer trims the text to what was written.
    size_t need = PlatLegacyToUtf8(bytes.data(), bytes.size(), nullptr, 0);
    Text out(need, '\0');
    size_t n = PlatLegacyToUtf8(bytes.data(), bytes.size(), const_cast<char*>(out.data()), need);
    return n == need ? out : out.Sub(0, n);
}

Text Utf8ToLegacy(std::string_view text, bool* lossy) {
    size_t need = PlatUtf8ToLegacy(text.data(), text.size(), nullptr, 0, lossy);
    Text out(need, '\0');
    size_t n = PlatUtf8ToLegacy(text.data(), text.size(), const_cast<char*>(out.data()), need, lossy);
    return n == need ? out : out.Sub(0, n);
}

Text LogFileBytes(const Text& text, TextEncoding scriptEncoding) {
    if (scriptEncoding == TextEncoding::Legacy) {
        // ASCII-only text is returned as it is, because it reads the same in both encodings.
        if (!HasByteAbove127(text.view())) return text;
        bool lossy = false;
        Text legacy = Utf8ToLegacy(text.view(), &lossy);
        if (!lossy) return legacy;
    }
    return kUtf8Bom + text;
}

Text LogFileText(const Text& bytes) {
    if (bytes.size() >= kUtf8Bom.size() && std::string_view(bytes.data(), kUtf8Bom.size()) == kUtf8Bom)
        return bytes.Sub(kUtf8Bom.size());
    // Without a byte-order mark, bytes above 127 mean legacy text; bytes that are all ASCII are
    // already UTF-8 as they stand.
    return HasByteAbove127(bytes.view()) ? LegacyToUtf8(bytes.view()) : bytes;
}

Text ScriptTextAsUtf8(const Text& bytes, TextEncoding* encoding) {
    EncodingChoice choice = DecideScriptEncoding(bytes.view());
    if (encoding) *encoding = choice.encoding;
    if (choice.encoding == TextEncoding::Utf8) return bytes.Sub(choice.bomSize);
    // Plain ASCII reads the same either way; only bytes above 127 need the code page.
    return HasByteAbove127(bytes.view()) ? LegacyToUtf8(bytes.view()) : bytes;
}
