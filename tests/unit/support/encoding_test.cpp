// Conversions through the platform's legacy code page: Windows-1252 both in
// the native stand-in and in the test prefix's Wine.
#include "support/encoding.h"

#include <gtest/gtest.h>

#include <string>

// Legacy scripts give log bytes in the code page when every character fits; otherwise, or for
// UTF-8 scripts, the bytes are UTF-8 behind a byte-order mark, and LogFileText turns either form
// back into the same text.
TEST(Encoding, UninstallLogBytesAndBack) {
    // Texts are held as UTF-8, as the program keeps them inside.
    const std::string umlauts = "~a=C:\\M\xC3\xBCller\\Stra\xC3\x9F" "e\r\n";  // UTF-8 inside
    const std::string cyrillic = "~a=C:\\\xD0\xA1\xD1\x82\xD1\x83\xD0\xB4\xD0\xB8\xD1\x8F\r\n";
    struct Case {
        const char* name;
        std::string text;
        TextEncoding script;
        std::string bytes;
    } cases[] = {
        {"ASCII from a legacy script", "[DelApp]\r\n~n=App\r\n", TextEncoding::Legacy, "[DelApp]\r\n~n=App\r\n"},
        {"umlauts from a legacy script stay in the code page", umlauts, TextEncoding::Legacy,
         "~a=C:\\M\xFCller\\Stra\xDF" "e\r\n"},
        {"a folder the code page cannot hold", cyrillic, TextEncoding::Legacy, "\xEF\xBB\xBF" + cyrillic},
        {"a UTF-8 script", umlauts, TextEncoding::Utf8, "\xEF\xBB\xBF" + umlauts},
        {"an ASCII UTF-8 script keeps its mark", "~n=App\r\n", TextEncoding::Utf8, "\xEF\xBB\xBF~n=App\r\n"},
    };
    for (const Case& c : cases) {
        // Each case is also read back, so the round trip must return the original text.
        Text bytes = LogFileBytes(Text(c.text), c.script);
        EXPECT_EQ(c.bytes, std::string(bytes.view())) << c.name;
        EXPECT_EQ(c.text, std::string(LogFileText(bytes).view())) << c.name;
    }
}

TEST(Encoding, LegacyScriptsBecomeUtf8Inside) {
    TextEncoding encoding = TextEncoding::Utf8;
    // encoding starts as Utf8 to show that the call overwrites it: text without a byte-order mark
    // is taken as legacy and converted.
    Text text = ScriptTextAsUtf8(Text("~n=Gr\xFC\xDF" "e \x80\r\n"), &encoding);
    EXPECT_EQ(TextEncoding::Legacy, encoding);
    EXPECT_EQ("~n=Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\r\n", text);
    // lossy starts as true to show that a conversion where every character fits clears it.
    bool lossy = true;
    EXPECT_EQ("~n=Gr\xFC\xDF" "e \x80\r\n", Utf8ToLegacy(text.view(), &lossy));
    EXPECT_FALSE(lossy);
    Utf8ToLegacy("\xC5\x81ukasz", &lossy);  // Łukasz: no "Ł" in the Western code page, and no best fit
    EXPECT_TRUE(lossy);
    // A leading byte-order mark is removed and reported as Utf8.
    EXPECT_EQ("[0]\r\n", ScriptTextAsUtf8(Text("\xEF\xBB\xBF[0]\r\n"), &encoding));
    EXPECT_EQ(TextEncoding::Utf8, encoding);
}
