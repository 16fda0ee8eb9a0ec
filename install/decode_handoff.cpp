/*
 * Each side publishes a field with a release store and then sets the other side's event. The other
 * side reads with acquire loads, so after waking it sees at least the values stored before the
 * signal. Reset must come before a decoding thread starts, because it clears the state and floor
 * that the last block left behind.
 */
#include "install/decode_handoff.h"

namespace {

template <class T>
T Load(const T& value) {
    return __atomic_load_n(&value, __ATOMIC_ACQUIRE);
}
template <class T>
void Store(T& value, T to) {
    __atomic_store_n(&value, to, __ATOMIC_RELEASE);
}

}  // namespace

PlatError DecodeHandOff::Open() {
    if (PlatError code = PlatCreateEvent(&toReader_)) return code;
    return PlatCreateEvent(&toDecoder_);
}

void DecodeHandOff::Close() {
    PlatCloseEvent(toReader_);
    PlatCloseEvent(toDecoder_);
    toReader_ = toDecoder_ = nullptr;
}

void DecodeHandOff::Reset() {
    done_ = floor_ = 0;
    state_ = static_cast<uint32_t>(DecodeState::Running);
    error_ = stop_ = 0;
}

void DecodeHandOff::Decoded(uint64_t done) {
    Store(done_, done);
    PlatSetEvent(toReader_);
}

void DecodeHandOff::End(PlatError code) {
    // The error first: whoever sees Failed reads it after.
    Store(error_, code);
    Store(state_, static_cast<uint32_t>(code == 0 ? DecodeState::Whole : DecodeState::Failed));
    PlatSetEvent(toReader_);
}

bool DecodeHandOff::StopAsked() const { return Load(stop_) != 0; }

uint64_t DecodeHandOff::Floor() const { return Load(floor_); }

void DecodeHandOff::WaitForReader() { PlatWaitEvent(toDecoder_, kPlatForever); }

void DecodeHandOff::Need(uint64_t floor) {
    // An unchanged floor wakes no one, so repeating the same floor costs only a load.
    if (Load(floor_) == floor) return;
    Store(floor_, floor);
    PlatSetEvent(toDecoder_);
}

void DecodeHandOff::Stop() {
    // The event wakes a decoder blocked in WaitForReader, so it sees the stop at once.
    Store(stop_, 1u);
    PlatSetEvent(toDecoder_);
}

DecodeProgress DecodeHandOff::Now() const {
    DecodeState state = static_cast<DecodeState>(Load(state_));
    // error_ is read only when the state is Failed; End stores it before the state, so a Failed
    // state seen here always comes with its error.
    return DecodeProgress{state, Load(done_), state == DecodeState::Failed ? Load(error_) : PlatError{0}};
}

void DecodeHandOff::WaitForDecoder(uint32_t milliseconds) { PlatWaitEvent(toReader_, milliseconds); }
