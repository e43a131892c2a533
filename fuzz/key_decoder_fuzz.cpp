// Any bytes from the terminal, read in any chunks at any times: the decoder
// gives only codes in the range of the runtime's key codes (or the sign of
// something that is no character, or a character beyond code page 437), and
// once a wait has run out after the last byte it holds nothing back.
//
// Input: a byte gives the length of the next chunk (low nibble) and the
// pause before it (high nibble, in steps of 10 ms); the chunk's bytes follow.
#include "term/key_decoder.hpp"
#include "term/keys.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Aborts on a key outside the runtime's codes.
struct CheckedKeys final : rt::KeySink {
    void put(int k) override {
        if (k == rt::key::Untypeable) return;
        if (rt::key::is_typed_char(k)) {
            // A character beyond code page 437: a Unicode scalar value.
            const int c = k - rt::key::kTypedBase;
            if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) std::abort();
            return;
        }
        if (k < rt::key::F12 || k > 511 || k == 0) std::abort();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rt::KeyDecoder decoder(size > 0 && (data[0] & 1) != 0);
    auto now = rt::KeyDecoder::Clock::time_point{} + std::chrono::hours(1);
    CheckedKeys keys;
    std::size_t i = size > 0 ? 1 : 0;
    while (i < size) {
        const std::uint8_t control = data[i++];
        now += std::chrono::milliseconds(10 * (control >> 4));
        decoder.poll(now, keys);
        const std::size_t n = std::min<std::size_t>(control & 0x0F, size - i);
        decoder.feed(std::string_view(reinterpret_cast<const char*>(data + i), n), now, keys);
        i += n;
    }
    now += std::max(rt::KeyDecoder::esc_timeout, rt::KeyDecoder::string_timeout) +
           std::chrono::milliseconds(1);
    decoder.poll(now, keys);
    if (decoder.pending()) std::abort();
    return 0;
}
