// Names every Windows volume can hold: what a package's file and folder names
// must pass before isutool packs them and before the installer copies from a
// payload. A name Windows cannot create fails at the install; a name Windows
// makes into another (a trailing dot dropped) or two names it holds as one (they
// differ only in case) would put one file's bytes under the other's name.
// Pure: no platform calls.
#pragma once

#include <cstdint>
#include <string_view>

enum class NameProblem : uint8_t {
    None,
    EmptyPiece,          // "a\\b", a leading or trailing "\"
    NotUtf8,             // the payload's names are UTF-8
    ForbiddenCharacter,  // < > : " / \ | ? * or a control character
    DeviceName,          // CON, PRN, AUX, NUL, COM1-9, LPT1-9 (and ¹²³), CONIN$, CONOUT$, with any extension
    EndsInDotOrBlank,    // Windows drops them: "b.txt." is "b.txt"
    TooLong,             // more than 255 UTF-16 units in one piece
};

// One piece of a path (a file's or a folder's own name).
NameProblem ProblemOfName(std::string_view piece);
// The first problem of any piece of a "\"-separated path below the package folder.
NameProblem ProblemOfPackagePath(std::string_view path);
// "is a device name on Windows", ... (what follows the name in a message).
const char* NameProblemText(NameProblem problem);

// Calls found(earlier, later, context) for every name that Windows holds as
// the same name as an earlier one (equal without case by Windows' rules,
// support/name_case.h). nameAt gives the index'th of count names. False only
// when there was no memory for the search.
using NameAt = std::string_view (*)(const void* names, uint32_t index);
using CollisionFound = void (*)(uint32_t earlier, uint32_t later, void* context);
bool FindCaseCollisions(const void* names, uint32_t count, NameAt nameAt, CollisionFound found, void* context);
