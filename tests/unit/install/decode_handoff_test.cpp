// The hand-off between a decoding thread and the reader of its block: what
// each side sees of the other's state, and waits that end when the other
// side acts rather than when a poll comes round.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "install/decode_handoff.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST(DecodeHandOff, TheReaderSeesHowTheDecodingStands) {
    struct Case {
        const char* name;
        uint64_t decoded;
        bool ended;
        PlatError code;
        DecodeProgress expected;
    } cases[] = {
        {"running", 4096, false, 0, {DecodeState::Running, 4096, 0}},
        {"whole", 8192, true, 0, {DecodeState::Whole, 8192, 0}},
        {"failed", 100, true, 23, {DecodeState::Failed, 100, 23}},
    };
    DecodeHandOff h;
    ASSERT_EQ(h.Open(), 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.Reset();
        EXPECT_EQ(h.Now().state, DecodeState::Running);
        EXPECT_EQ(h.Now().done, 0u);
        h.Decoded(c.decoded);
        if (c.ended) h.End(c.code);
        DecodeProgress now = h.Now();
        EXPECT_EQ(now.state, c.expected.state);
        EXPECT_EQ(now.done, c.expected.done);
        EXPECT_EQ(now.error, c.expected.error);
    }
    h.Close();
}

TEST(DecodeHandOff, EachSideWakesTheOtherAtOnce) {
    DecodeHandOff h;
    ASSERT_EQ(h.Open(), 0u);
    h.Reset();
    std::atomic<bool> woke{false};
    // The decoder waits for room without a time limit: the reader's new
    // floor ends the wait, and so does a stop.
    std::thread decoder([&] {
        while (h.Floor() < 100) h.WaitForReader();
        woke = true;
        while (!h.StopAsked()) h.WaitForReader();
        h.End(0);
    });
    h.Need(100);
    Clock::time_point start = Clock::now();
    while (!woke && Clock::now() - start < std::chrono::seconds(10)) h.WaitForDecoder(10);
    EXPECT_TRUE(woke);
    h.Stop();
    decoder.join();
    EXPECT_EQ(h.Now().state, DecodeState::Whole);
    h.WaitForDecoder(0);  // takes a wake the loop above did not

    // The reader's wait ends with the decoder's progress, long before its limit...
    h.Reset();
    start = Clock::now();
    std::thread late([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        h.Decoded(1);
    });
    h.WaitForDecoder(5000);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2500));
    late.join();
    h.WaitForDecoder(0);
    // ...and at its limit when nothing comes.
    start = Clock::now();
    h.WaitForDecoder(30);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(25));
    h.Close();
}

}  // namespace
