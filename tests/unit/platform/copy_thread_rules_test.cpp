#include "platform/copy_thread_rules.h"

#include <gtest/gtest.h>

namespace {

// A file of 500 MB copied on the window's own thread would freeze it for the
// whole copy; a small one would pay for a thread it does not need.
TEST(CopyThreadRules, LargeFilesWithProgressCopyOnAHelperThread) {
    const uint64_t MiB = 1024 * 1024;
    struct Case {
        bool progress;
        uint64_t size;
        bool helper;
    } cases[] = {
        {true, 0, false},         {true, MiB - 1, false},        {true, MiB, true},
        {true, 500 * MiB, true},  {true, 8192 * MiB, true},      {false, MiB, false},
        {false, 500 * MiB, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CopiesOnHelperThread(c.progress, c.size), c.helper) << c.progress << " " << c.size;
}

}  // namespace
