// The installer's error message boxes. Every one of them goes through
// ShowErrorBox, so that how the user learns of an error is decided in one
// place; a run that must not stop for a box changes only this.
#pragma once

#include <cstdint>

#include "support/text.h"

struct ErrorBoxKind {
    const char* caption;
    uint32_t flags;         // MessageBoxA's buttons and icon
    bool ownedByTopWindow;  // else the box has no owner
};

// No script file was found; start-up goes on without one.
constexpr ErrorBoxKind kSetupErrorBox = {"Setup Error", 0x00 /* MB_OK */, false};
// A start-up call failed; the program goes on.
constexpr ErrorBoxKind kFailedCallBox = {"ERROR", 0x10 /* MB_ICONHAND */, false};
// The program cannot go on; the text ends in " Failed...".
constexpr ErrorBoxKind kFatalBox = {"", 0x00 /* MB_OK */, false};
// The INI file cannot be written; the answer is ignored.
constexpr ErrorBoxKind kIniWriteErrorBox = {"IniFile WriteError", 0x11 /* MB_OKCANCEL | MB_ICONHAND */, true};

// A 64-bit-only package started on 32-bit Windows; the program ends.
constexpr ErrorBoxKind kNeeds64BitBox = {"Setup", 0x10 /* MB_ICONHAND */, false};

// An unfinished install run was put back at start-up; the caller sets the caption.
constexpr ErrorBoxKind kRepairedRunBox = {"Setup", 0x40 /* MB_ICONINFORMATION */, false};

// The uninstaller's messages: no log, or one it cannot use; nothing was removed.
constexpr ErrorBoxKind kUninstallMessageBox = {"Uninstall", 0x30 /* MB_ICONEXCLAMATION */, false};

// A window's refusal of what the user chose or typed (no destination folder, a
// folder that cannot be made): owned by the window that asked, which waits for
// it, under that window's caption (the caller's copy of the kind sets it).
constexpr ErrorBoxKind kRefusedInputBox = {"", 0x30 /* MB_OK | MB_ICONEXCLAMATION */, false};

// When set, boxes go here instead of onto the screen: tests that must not
// stop for a box set it.
using ErrorBoxProc = void (*)(const ErrorBoxKind& kind, const Text& text);
extern ErrorBoxProc ErrorBoxHook;

// owner: the window the box belongs to, else the kind says.
void ShowErrorBox(const ErrorBoxKind& kind, const Text& text, void* owner = nullptr);
