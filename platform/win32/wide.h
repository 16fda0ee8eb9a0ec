// UTF-8 inside, UTF-16 at the "W" calls: the conversions every Win32 shell of
// both programs uses.
#pragma once

#include <windows.h>

#include <cstddef>

// A UTF-8 text as UTF-16 for the length of one call; nullptr stays nullptr.
class Wide {
public:
    explicit Wide(const char* utf8);
    Wide(const Wide&) = delete;
    Wide& operator=(const Wide&) = delete;
    ~Wide();
    operator const wchar_t*() const { return text_; }  // NOLINT: passed straight to the W calls
    wchar_t* get() { return text_; }

private:
    wchar_t* text_ = nullptr;
    wchar_t small_[MAX_PATH + 1];
};

// Writes wide (length characters, or -1: up to its NUL) as UTF-8 into out,
// always NUL-terminated; answers the bytes before the NUL. A text that does
// not fit gives the empty string and 0, never a cut name.
size_t WideToUtf8(const wchar_t* wide, int length, char* out, size_t outSize);
// A buffer of UTF-8 that a wide path of MAX_PATH characters always fits.
constexpr size_t kUtf8PathBytes = 3 * MAX_PATH + 1;

// The window texts of both programs, UTF-8 on this side.
inline BOOL SetWindowTextUtf8(HWND window, const char* text) { return SetWindowTextW(window, Wide(text)); }
// A control's text as UTF-8 into out (at most limit UTF-16 characters read).
size_t WindowTextUtf8(HWND window, char* out, size_t outSize, int limit);
// The process's command line as UTF-8, made once and kept.
const char* CommandLineUtf8();
