// The question a run that can be rolled back asks before its copy while files
// it must replace are held by other programs. Window-free.
#pragma once

#include <string_view>

#include "support/text.h"

// programs: the holders' names one per line as the system named them (empty
// when it could name none, as under Wine): each name once, in their order;
// without names the files (one per line) themselves, the first
// kMostListedFiles and a count of the rest.
constexpr int kMostListedFiles = 10;
Text FilesInUseQuestion(std::string_view programs, std::string_view files);
