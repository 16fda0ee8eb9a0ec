// Texts between UTF-8, the encoding inside, and the system's legacy code page
// in which older scripts and their uninstall logs are written.
#pragma once

#include <string_view>

#include "support/text.h"
#include "support/utf8.h"

Text LegacyToUtf8(std::string_view bytes);
// *lossy tells that a character has no legacy form (written as "?").
Text Utf8ToLegacy(std::string_view text, bool* lossy);
// The script's bytes as UTF-8, without a byte-order mark, and the encoding
// they were read in.
Text ScriptTextAsUtf8(const Text& bytes, TextEncoding* encoding);
