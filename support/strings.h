// String helpers. LowerChar and UpperChar fold the script's ASCII key and
// section letters only; names and words compare without case through
// support/name_case.h (included for its many callers).
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/name_case.h"
#include "support/text.h"

Text IntToText(int32_t value);
// Writes n's decimal digits ending just before end; returns where they start
// (at most 20 characters).
char* DecimalDigitsBefore(char* end, uint64_t n);
char* CopyCStrLimited(char* dest, const char* source, size_t maxLength);
char LowerChar(char c);
char UpperChar(char c);
Text TrimBlanks(const Text& s);  // drops bytes 0..32 at both ends
// The text's integer value (decimal with sign, or "$" + hex), else def.
int32_t TextToIntDef(const Text& text, int32_t def);
