/*
 * Tests Text, a string whose copies share their characters until one of them changes. It covers
 * the empty value, copying on append and on DropBack, assignment from itself, appending a view of
 * its own buffer, and Sub clipped to the string's end.
 */
#include "support/text.h"

#include <gtest/gtest.h>

TEST(Text, EmptyTextIsValidEverywhere) {
    Text t;
    EXPECT_TRUE(t.empty());
    EXPECT_STREQ("", t.c_str());
    // On an empty Text, front and back return NUL.
    EXPECT_EQ('\0', t.front());
    EXPECT_EQ('\0', t.back());
    EXPECT_EQ(Text(), t.Sub(0));
    EXPECT_EQ(Text(), Text(""));
}

TEST(Text, AppendToASharedCopyLeavesTheOriginal) {
    Text a("abc");
    Text b = a;
    // Equal pointers prove that the copy shares storage and does not duplicate it.
    EXPECT_EQ(a.c_str(), b.c_str()) << "copies share their characters";
    b += "def";
    EXPECT_EQ("abc", a);
    EXPECT_EQ("abcdef", b);
    // DropBack(4) on "abcdef" leaves "ab", and the original still reads "abc".
    b.DropBack(4);
    EXPECT_EQ("ab", b);
    EXPECT_EQ("abc", a);
}

// "a = Choose(b, a)" with a function that hands back one of its arguments.
TEST(Text, AssignmentToItselfKeepsTheText) {
    Text a("abc");
    const Text& same = a;
    a = same;
    EXPECT_EQ("abc", a);
    Text shared = a;
    a = same;
    EXPECT_EQ("abc", a);
    // Assigning a Text from itself, even while a copy shares its characters, keeps the text and
    // the sharing.
    EXPECT_EQ(a.c_str(), shared.c_str());
}

TEST(Text, AppendOfAViewIntoItself) {
    Text t("0123456789");
    // Each append doubles the length, so 10 characters become 320 after five rounds. The view
    // points into the very buffer that the growth replaces.
    for (int i = 0; i < 5; ++i) t += t.view();  // grows past its capacity each time
    EXPECT_EQ(320u, t.size());
    EXPECT_EQ("01234567890123456789", t.Sub(300));
    Text u("abcdef");
    u += u.view().substr(2, 3);
    EXPECT_EQ("abcdefcde", u);
}

TEST(Text, SubClipsToTheString) {
    struct Case { size_t pos, n; const char* want; } cases[] = {
        {0, 3, "abc"}, {4, 100, "ef"}, {6, 1, ""}, {100, 1, ""}, {2, 0, ""}, {0, Text::npos, "abcdef"},
    };
    Text t("abcdef");
    // A start at or past the end gives an empty result, and a count reaching past the end is cut,
    // so Sub(4, 100) on "abcdef" is "ef".
    for (const Case& c : cases) EXPECT_EQ(c.want, t.Sub(c.pos, c.n)) << "Sub(" << c.pos << ", " << c.n << ")";
}

TEST(Text, DropBackAndConcatenation) {
    Text t("abc");
    // Dropping more characters than the Text holds empties it.
    t.DropBack(5);
    EXPECT_TRUE(t.empty());
    EXPECT_EQ("x\\y", Text("x") + '\\' + "y");
    EXPECT_EQ("pre-abc", "pre-" + Text("abc"));
    EXPECT_EQ(Text::npos, Text("abc").Find('z'));
    // A search from position 2 skips the backslash at 1 and finds the one at 3.
    EXPECT_EQ(3u, Text("a\\b\\").Find('\\', 2));
}
