// String helpers. Case folding is ASCII only: bytes of 128 and above never change.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/text.h"

Text IntToText(int32_t value);
// Writes n's decimal digits ending just before end; returns where they start
// (at most 20 characters).
char* DecimalDigitsBefore(char* end, uint64_t n);
char* CopyCStrLimited(char* dest, const char* source, size_t maxLength);
char LowerChar(char c);
Text UpperText(const Text& s);
Text TrimBlanks(const Text& s);  // drops bytes 0..32 at both ends
int32_t CompareTextNoCase(const Text& a, const Text& b);
// The text's integer value (decimal with sign, or "$" + hex), else def.
int32_t TextToIntDef(const Text& text, int32_t def);
