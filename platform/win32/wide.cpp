/*
 * Converts text between the program's UTF-8, the UTF-16 that the Win32 "W" calls take, and the
 * system code page. Wide keeps a converted text in its own buffer of MAX_PATH + 1 characters,
 * moves to the process heap only for longer text, and frees the heap copy in its destructor. The
 * free functions write into buffers the caller supplies. CommandLineUtf8 converts once and returns
 * the same text on later calls.
 */
#include "platform/win32/wide.h"

#include "platform/platform.h"

Wide::Wide(const char* utf8) {
    if (!utf8) return;
    // With -1 the count includes the terminating NUL, so n is the buffer size in wchar_t.
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    // A failed conversion yields the empty string, not nullptr, so only a null input stays null.
    if (n <= 0) {
        small_[0] = L'\0';
        text_ = small_;
        return;
    }
    // MAX_PATH is 260, so texts of up to 260 characters (n up to 261 with the NUL) fit in small_;
    // a 300-character text needs n = 301 and goes to the heap.
    text_ = n <= MAX_PATH + 1 ? small_
                              : static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, n * sizeof(wchar_t)));
    // If the heap allocation fails, the text becomes empty rather than null.
    if (!text_) {
        small_[0] = L'\0';
        text_ = small_;
        return;
    }
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text_, n);
}

Wide::~Wide() {
    // Only a heap buffer is freed; small_ belongs to the object.
    if (text_ && text_ != small_) HeapFree(GetProcessHeap(), 0, text_);
}

size_t WideToUtf8(const wchar_t* wide, int length, char* out, size_t outSize) {
    // There is no room even for the terminator.
    if (outSize == 0) return 0;
    // One byte is held back for the NUL written below, so a text that needs exactly outSize bytes
    // does not fit and the call returns 0.
    int n = length == 0 ? 0
                        : WideCharToMultiByte(CP_UTF8, 0, wide, length, out, static_cast<int>(outSize - 1), nullptr,
                                              nullptr);
    if (length < 0 && n > 0) --n;  // the NUL was converted too
    // A zero count for non-empty input means it did not fit; out may hold partial bytes, which the
    // NUL at out[0] hides.
    if (n < 0 || (length != 0 && n == 0 && wide[0] != L'\0')) n = 0;
    out[n] = '\0';
    return static_cast<size_t>(n);
}

// Through UTF-16 both ways; the code page is the system's, never UTF-8, as no
// manifest sets an active code page.
static size_t Convert(UINT from, UINT to, const char* in, size_t size, char* out, size_t outSize, bool* lossy) {
    if (lossy) *lossy = false;
    if (size == 0) return 0;
    // The size is passed explicitly, so no NUL is added and the result carries none.
    int wideLength = MultiByteToWideChar(from, 0, in, static_cast<int>(size), nullptr, 0);
    if (wideLength <= 0) return 0;
    wchar_t* wide = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, wideLength * sizeof(wchar_t)));
    if (!wide) return 0;
    MultiByteToWideChar(from, 0, in, static_cast<int>(size), wide, wideLength);
    BOOL usedDefault = FALSE;
    // For CP_UTF8 the used-default pointer must be null, so UTF-8 output never reports loss.
    BOOL* defaultFlag = to == CP_UTF8 ? nullptr : &usedDefault;
    // Best-fit letters ("L" for "Ł") would name another file: such a
    // character counts as lost.
    int n = WideCharToMultiByte(to, to == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS, wide, wideLength, out, out ? static_cast<int>(outSize) : 0, nullptr,
                                defaultFlag);
    HeapFree(GetProcessHeap(), 0, wide);
    // A character with no exact counterpart in the code page was replaced by the default
    // character.
    if (lossy) *lossy = usedDefault != FALSE;
    // A null out only measures, giving the bytes needed so a caller can size a buffer first.
    return n > 0 ? static_cast<size_t>(n) : 0;
}

size_t PlatLegacyToUtf8(const char* in, size_t size, char* out, size_t outSize) {
    return Convert(CP_ACP, CP_UTF8, in, size, out, outSize, nullptr);
}

size_t PlatUtf8ToLegacy(const char* in, size_t size, char* out, size_t outSize, bool* lossy) {
    return Convert(CP_UTF8, CP_ACP, in, size, out, outSize, lossy);
}

size_t WindowTextUtf8(HWND window, char* out, size_t outSize, int limit) {
    // 1024 characters plus the NUL.
    wchar_t wide[1025];
    if (limit > 1024) limit = 1024;
    // WM_GETTEXT's size counts the NUL; the result counts the characters copied without it.
    int n = static_cast<int>(SendMessageW(window, WM_GETTEXT, limit + 1, reinterpret_cast<LPARAM>(wide)));
    return WideToUtf8(wide, n > 0 ? n : 0, out, outSize);
}

const char* CommandLineUtf8() {
    // The buffer is kept for the life of the process and never freed.
    static char* kept = nullptr;
    if (kept) return kept;
    const wchar_t* wide = GetCommandLineW();
    int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    kept = n > 0 ? static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, n)) : nullptr;
    // kept stays null on failure, so the next call tries again.
    if (!kept) return "";
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, kept, n, nullptr, nullptr);
    return kept;
}
