// UTF-8 inside, UTF-16 at the W calls: every length around the path limit
// comes back whole, and a text is kept inside the object only when it fits
// its inline buffer (MAX_PATH + 1 characters, NUL included) there.
#include "platform/win32/wide.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Wide, EveryLengthAroundThePathLimitComesBackWhole) {
    const struct {
        const char* utf8;
        wchar_t utf16;
    } letters[] = {{"a", L'a'}, {"\xC3\xBC", L'\u00FC'}, {"\xE2\x82\xAC", L'\u20AC'}};
    const size_t lengths[] = {0, 1, MAX_PATH - 1, MAX_PATH, MAX_PATH + 1, MAX_PATH + 2, 4 * MAX_PATH};
    for (const auto& letter : letters) {
        for (size_t length : lengths) {
            SCOPED_TRACE(std::to_string(length) + " x " + letter.utf8);
            std::string utf8;
            for (size_t i = 0; i < length; ++i) utf8 += letter.utf8;
            Wide wide(utf8.c_str());
            const wchar_t* text = wide;
            ASSERT_NE(text, nullptr);
            ASSERT_EQ(wcslen(text), length);
            EXPECT_EQ(std::wstring(text), std::wstring(length, letter.utf16));
            const char* self = reinterpret_cast<const char*>(&wide);
            const char* at = reinterpret_cast<const char*>(text);
            if (at >= self && at < self + sizeof wide)
                EXPECT_LE(length + 1, size_t{MAX_PATH + 1}) << "kept inline, past the inline buffer";
            std::vector<char> back(utf8.size() + 1);
            EXPECT_EQ(WideToUtf8(text, static_cast<int>(length), back.data(), back.size()), utf8.size());
            EXPECT_EQ(std::string(back.data()), utf8);
        }
    }
    Wide none(nullptr);
    EXPECT_EQ(static_cast<const wchar_t*>(none), nullptr);
}
