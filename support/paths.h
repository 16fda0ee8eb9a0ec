// Path pieces. Only "\" and ":" delimit; "/" is an ordinary character.
#pragma once

#include "support/text.h"

Text FilePathPart(const Text& path);
Text FileDirPart(const Text& path);
Text FileNamePart(const Text& path);
Text FileExtPart(const Text& path);
Text ReplaceFileExt(const Text& name, const Text& newExt);
Text WithTrailingBackslash(const Text& s);
Text WithoutTrailingBackslash(const Text& s);
