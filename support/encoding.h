// Texts between UTF-8, the encoding inside, and the system's legacy code page
// in which older scripts and their uninstall logs are written.
#pragma once

#include <string_view>

#include "support/text.h"
#include "support/utf8.h"

Text LegacyToUtf8(std::string_view bytes);
// *lossy tells that a character has no legacy form (written as "?").
Text Utf8ToLegacy(std::string_view text, bool* lossy);
// The uninstall log's bytes for the text of a script written in encoding: a
// legacy script's log in the legacy code page, byte for byte as it always was,
// as long as every character fits (a folder chosen in other letters may not);
// else, and for a UTF-8 script, UTF-8 behind a byte-order mark.
Text LogFileBytes(const Text& text, TextEncoding scriptEncoding);
// A log's bytes as UTF-8: behind a byte-order mark already, else legacy.
Text LogFileText(const Text& bytes);
// The script's bytes as UTF-8, without a byte-order mark, and the encoding
// they were read in.
Text ScriptTextAsUtf8(const Text& bytes, TextEncoding* encoding);
