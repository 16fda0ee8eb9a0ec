// Text: the installer's string type. A reference-counted 8-bit string; the
// empty string is a valid value and stands for "not set", "not found" and
// "failed". A Text is one pointer; the empty Text holds no memory. libstdc++'s
// compiled std::string would add ~150 KB to the static Setup.exe, this adds ~1.
#pragma once

#include <cstddef>
#include <string_view>

class Text {
public:
    Text() noexcept : rep_(nullptr) {}
    Text(const char* s);  // NOLINT: implicit from literals is the point
    Text(const char* s, size_t n);
    Text(std::string_view s) : Text(s.data(), s.size()) {}  // NOLINT
    Text(size_t n, char c);
    Text(const Text& o) noexcept : rep_(o.rep_) { if (rep_) ++rep_->refs; }
    Text(Text&& o) noexcept : rep_(o.rep_) { o.rep_ = nullptr; }
    Text& operator=(const Text& o) noexcept;
    Text& operator=(Text&& o) noexcept;
    ~Text() { Release(); }

    size_t size() const noexcept { return rep_ ? rep_->len : 0; }
    bool empty() const noexcept { return size() == 0; }
    // Always NUL-terminated; "" for the empty Text.
    const char* c_str() const noexcept { return rep_ ? rep_->data : ""; }
    const char* data() const noexcept { return c_str(); }
    char operator[](size_t i) const noexcept { return rep_->data[i]; }
    char front() const noexcept { return empty() ? '\0' : rep_->data[0]; }
    char back() const noexcept { return empty() ? '\0' : rep_->data[rep_->len - 1]; }
    std::string_view view() const noexcept { return std::string_view(c_str(), size()); }
    operator std::string_view() const noexcept { return view(); }  // NOLINT

    // Characters [pos, pos + n) clipped to the string; never fails.
    Text Sub(size_t pos, size_t n = static_cast<size_t>(-1)) const;
    // Position of the first c at or after from, or npos.
    size_t Find(char c, size_t from = 0) const noexcept;
    static constexpr size_t npos = static_cast<size_t>(-1);

    Text& operator+=(std::string_view s);
    Text& operator+=(char c);
    Text& operator+=(const Text& s) { return *this += s.view(); }
    Text& operator+=(const char* s) { return *this += std::string_view(s); }
    // Drops the last n characters (all when n >= size()).
    void DropBack(size_t n = 1);

    friend bool operator==(const Text& a, const Text& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const Text& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const Text& a, const char* b) noexcept { return a.view() == std::string_view(b); }
    friend bool operator!=(const Text& a, const Text& b) noexcept { return !(a == b); }
    friend bool operator!=(const Text& a, std::string_view b) noexcept { return !(a == b); }
    friend bool operator!=(const Text& a, const char* b) noexcept { return !(a == b); }

private:
    struct Rep {
        int refs;
        size_t len;
        size_t cap;
        char data[1];
    };
    static Rep* Allocate(size_t cap);
    void Release() noexcept;
    // Makes rep_ unshared with room for at least cap characters.
    void Reserve(size_t cap);
    Rep* rep_;
};

Text operator+(const Text& a, std::string_view b);
Text operator+(const Text& a, const Text& b);
Text operator+(const Text& a, const char* b);
Text operator+(const Text& a, char b);
Text operator+(std::string_view a, const Text& b);
Text operator+(const char* a, const Text& b);
