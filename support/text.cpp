/*
 * A Text holds one pointer to a heap Rep carrying a reference count, length, capacity and
 * NUL-terminated bytes. Copies share the Rep. Every change goes first through Reserve, which gives
 * this Text its own Rep when the current one is shared or too small, so the other holders never
 * see the change. The empty Text has no Rep at all, so every member checks rep_ before using it.
 */
#include "support/text.h"

#include <cstdlib>
#include <cstring>

Text::Rep* Text::Allocate(size_t cap) {
    // The one-byte data array in Rep supplies the room for the NUL, so cap characters plus their
    // terminator fit.
    Rep* r = static_cast<Rep*>(std::malloc(sizeof(Rep) + cap));
    if (!r) std::abort();  // out of memory: nothing sensible is left to do
    r->refs = 1;
    r->len = 0;
    r->cap = cap;
    r->data[0] = '\0';
    return r;
}

void Text::Release() noexcept {
    // The null rep_ left behind is the empty value itself.
    if (rep_ && --rep_->refs == 0) std::free(rep_);
    rep_ = nullptr;
}

Text::Text(const char* s) : Text(s, s ? std::strlen(s) : 0) {}

Text::Text(const char* s, size_t n) : rep_(nullptr) {
    // A length of zero keeps rep_ null, so an empty literal allocates nothing.
    if (n == 0) return;
    rep_ = Allocate(n);
    std::memcpy(rep_->data, s, n);
    rep_->data[n] = '\0';
    rep_->len = n;
}

Text::Text(size_t n, char c) : rep_(nullptr) {
    if (n == 0) return;
    rep_ = Allocate(n);
    std::memset(rep_->data, c, n);
    rep_->data[n] = '\0';
    rep_->len = n;
}

// o may be this text itself: its representation is taken before Release empties it.
Text& Text::operator=(const Text& o) noexcept {
    Rep* rep = o.rep_;
    if (rep) ++rep->refs;
    Release();
    rep_ = rep;
    return *this;
}

Text& Text::operator=(Text&& o) noexcept {
    // Without this check, a self-move would release the Rep and then keep the freed pointer.
    if (this != &o) {
        Release();
        rep_ = o.rep_;
        o.rep_ = nullptr;
    }
    return *this;
}

Text Text::Sub(size_t pos, size_t n) const {
    size_t len = size();
    if (pos >= len) return Text();
    if (n > len - pos) n = len - pos;
    // The whole string is shared rather than copied.
    if (pos == 0 && n == len) return *this;
    return Text(rep_->data + pos, n);
}

size_t Text::Find(char c, size_t from) const noexcept {
    for (size_t i = from; i < size(); ++i)
        if (rep_->data[i] == c) return i;
    return npos;
}

void Text::Reserve(size_t cap) {
    // An unshared Rep with enough room is kept as it is.
    if (rep_ && rep_->refs == 1 && rep_->cap >= cap) return;
    size_t len = size();
    // Grow geometrically so that appending line by line (page texts) stays linear.
    size_t newCap = cap < 16 ? 16 : cap;
    // Doubling applies only to an unshared Rep. Example: a Rep of length and capacity 16, appended
    // one character, asks for 17 and gets 32. A shared Rep is copied at the requested size, with
    // 16 at least.
    if (rep_ && rep_->refs == 1 && newCap < rep_->cap * 2) newCap = rep_->cap * 2;
    Rep* r = Allocate(newCap);
    if (len) std::memcpy(r->data, rep_->data, len);
    r->data[len] = '\0';
    r->len = len;
    Release();
    rep_ = r;
}

Text& Text::operator+=(std::string_view s) {
    if (s.empty()) return *this;
    // The bound includes the end, so a view that starts at the terminator is also copied first.
    if (rep_ && s.data() >= rep_->data && s.data() <= rep_->data + rep_->len) {
        Text copy(s);  // s points into this string, which Reserve may free
        return *this += copy.view();
    }
    size_t len = size();
    Reserve(len + s.size());
    std::memcpy(rep_->data + len, s.data(), s.size());
    rep_->len = len + s.size();
    rep_->data[rep_->len] = '\0';
    return *this;
}

Text& Text::operator+=(char c) {
    return *this += std::string_view(&c, 1);
}

void Text::DropBack(size_t n) {
    size_t len = size();
    if (n >= len) {
        Release();
        return;
    }
    if (n == 0) return;
    // Reserve at the same length only unshares, so other Texts sharing the Rep keep their full
    // length.
    Reserve(len);
    rep_->len = len - n;
    rep_->data[rep_->len] = '\0';
}

Text operator+(const Text& a, std::string_view b) {
    Text r(a);
    r += b;
    return r;
}
Text operator+(const Text& a, const Text& b) { return a + b.view(); }
Text operator+(const Text& a, const char* b) { return a + std::string_view(b); }
Text operator+(const Text& a, char b) { return a + std::string_view(&b, 1); }
Text operator+(std::string_view a, const Text& b) {
    Text r(a);
    r += b.view();
    return r;
}
Text operator+(const char* a, const Text& b) { return std::string_view(a) + b; }
