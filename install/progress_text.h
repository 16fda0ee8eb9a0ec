// The texts the progress service shows: status lines and the spinner.
#pragma once

#include <cstdint>

#include "support/text.h"

// What a status line adds to the page body: a carriage return, "ERROR: " for
// the error kind, and the text.
Text StatusLineText(int32_t kind, const Text& text);
// The spinner's next character: | / - \ and round again; anything else stays.
char NextSpinnerChar(char current);
