/*
 * Round-trips string values through RegWriteString and RegReadString under test keys. The checks:
 * a write creates missing parent keys and replaces an earlier value, the two roots are kept apart,
 * and an empty value name addresses the key's default value. Reads of missing keys, missing values
 * or data at or over the length limit return empty text.
 */
#include "support/registry.h"

#include <gtest/gtest.h>

namespace {
const char* const kKey = "Software\\SupportTest\\Parent\\Child";
}

TEST(Registry, WriteCreatesMissingParentsAndReadsBack) {
    ASSERT_EQ(0u, RegWriteString(RegRoot::CurrentUser, kKey, "Name", "C:\\Program Files\\App"));
    EXPECT_EQ("C:\\Program Files\\App", RegReadString(RegRoot::CurrentUser, kKey, "Name"));
    EXPECT_EQ(Text(), RegReadString(RegRoot::LocalMachine, kKey, "Name")) << "roots are separate";

    ASSERT_EQ(0u, RegWriteString(RegRoot::CurrentUser, kKey, "Name", "replaced"));
    EXPECT_EQ("replaced", RegReadString(RegRoot::CurrentUser, kKey, "Name"));

    ASSERT_EQ(0u, RegWriteString(RegRoot::CurrentUser, kKey, "", "default value"));
    EXPECT_EQ("default value", RegReadString(RegRoot::CurrentUser, kKey, ""));
}

TEST(Registry, MissingKeysAndValuesReadEmpty) {
    ASSERT_EQ(0u, RegWriteString(RegRoot::LocalMachine, "SOFTWARE\\SupportTest", "There", "x"));
    EXPECT_EQ(Text(), RegReadString(RegRoot::LocalMachine, "SOFTWARE\\SupportTest", "Missing"));
    EXPECT_EQ(Text(), RegReadString(RegRoot::LocalMachine, "SOFTWARE\\SupportTest\\Missing", "There"));
}

TEST(Registry, ValueLengthLimit) {
    // A value of 998 characters reads back whole, while 999 or more reads back empty even though
    // every write returns 0.
    struct Case { size_t length; bool whole; } cases[] = {{998, true}, {999, false}, {1500, false}};
    for (const Case& c : cases) {
        Text data(c.length, 'v');
        ASSERT_EQ(0u, RegWriteString(RegRoot::LocalMachine, "SOFTWARE\\SupportTest", "Long", data));
        EXPECT_EQ(c.whole ? data : Text(), RegReadString(RegRoot::LocalMachine, "SOFTWARE\\SupportTest", "Long"))
            << c.length << " characters";
    }
}
