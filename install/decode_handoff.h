// What a decoding thread and the reader of its block share: how far the
// block is decoded, how the decoding ended, and the lowest byte the reader
// still needs. Each side wakes the other through an event instead of polling;
// every field is touched atomically, so the two threads need no lock.
#pragma once

#include <cstdint>

#include "platform/platform.h"

enum class DecodeState : uint32_t {
    Running,  // bytes up to done are there, more are coming
    Whole,    // every byte of the block is there
    Failed,   // stopped at done with an error
};

struct DecodeProgress {
    DecodeState state;
    uint64_t done;    // bytes of the block decoded
    PlatError error;  // when Failed
};

class DecodeHandOff {
public:
    PlatError Open();  // makes the events
    void Close();
    // Before a thread starts on a block: running, nothing decoded, nothing asked.
    void Reset();

    // The decoding thread's side.
    void Decoded(uint64_t done);
    void End(PlatError code);  // 0: Whole
    bool StopAsked() const;
    uint64_t Floor() const;
    void WaitForReader();  // until the floor moves or a stop is asked

    // The reader's side.
    void Need(uint64_t floor);  // bytes below floor may be overwritten
    void Stop();
    DecodeProgress Now() const;
    // Until the decoder makes progress or ends, or milliseconds pass.
    void WaitForDecoder(uint32_t milliseconds);

private:
    uint64_t done_ = 0;
    uint64_t floor_ = 0;
    uint32_t state_ = 0;
    uint32_t error_ = 0;
    uint32_t stop_ = 0;
    PlatEvent toReader_ = nullptr;
    PlatEvent toDecoder_ = nullptr;
};
