// Any bytes as a script: the encoding decision agrees with its definition,
// the text the lines are read from is valid UTF-8 whenever the bytes were
// decided as UTF-8 without a byte-order mark or as legacy, and a limit counted
// in characters never ends inside one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "support/encoding.h"
#include "support/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    EncodingChoice choice = DecideScriptEncoding(bytes);
    std::string_view script = bytes.substr(0, bytes.find('\x1A'));
    bool bom = bytes.substr(0, 3) == kUtf8Bom;
    bool wantUtf8 = bom || (HasByteAbove127(script) && IsValidUtf8(script));
    if ((choice.encoding == TextEncoding::Utf8) != wantUtf8 || choice.bomSize != (bom ? 3u : 0u)) std::abort();

    TextEncoding encoding;
    Text text = ScriptTextAsUtf8(Text(bytes), &encoding);
    if (encoding != choice.encoding) std::abort();
    std::string_view read = text.view().substr(0, text.view().find('\x1A'));
    if (!bom && !IsValidUtf8(read)) std::abort();

    for (size_t limit : {size_t{0}, size_t{1}, size % 17, size_t{255}}) {
        size_t cut = Utf8PrefixBytes(text.view(), limit);
        if (cut > text.size()) std::abort();
        if (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) std::abort();
        if (Utf8CharCount(text.view().substr(0, cut)) > limit) std::abort();
    }
    size_t length = 0;
    DecodeFirst(bytes, &length);
    if (size && (length == 0 || length > size)) std::abort();
    return 0;
}
