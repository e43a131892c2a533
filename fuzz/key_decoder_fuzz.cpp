// Any bytes from the terminal, read in any chunks at any times: the decoder
// gives only codes in the range of the runtime's key codes (or the sign of
// something that is no character, or of a paste, or a character beyond
// code page 437), and once a wait has run out after the last byte it holds
// nothing back.
//
// Input: the first byte chooses the decoder's terminal (bit 0: Backspace
// sends ^H; bit 1: the key strings of descriptions whose keys are control
// bytes and ESC letters, some the beginning of others; bit 2: bytes
// 0x80-0xFF in a one-byte character set). Then a byte gives the length of
// the next chunk (low nibble) and the pause before it (high nibble, in
// steps of 10 ms); the chunk's bytes follow.
#include "term/key_decoder.hpp"
#include "term/keys.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace {

// Aborts on a key outside the runtime's codes.
struct CheckedKeys final : rt::KeySink {
    void put(int k) override {
        if (k == rt::key::Untypeable || k == rt::key::Paste) return;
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
    rt::KeyDecoder::Options options;
    const std::uint8_t terminal = size > 0 ? data[0] : 0;
    options.backspace_sends_ctrl_h = (terminal & 1) != 0;
    if ((terminal & 2) != 0)
        options.described = {{"\x08", rt::key::Left},
                             {"\n", rt::key::Down},
                             {"\x0b", rt::key::Up},
                             {"\x1b"
                              "A",
                              rt::key::Up},
                             {"\x1b?t", rt::key::F5},
                             {"\x01@\r", rt::key::F1},
                             {"\x01", rt::key::Home},
                             {"\x1b[214z", rt::key::Home},
                             {"\x1b\t", rt::key::ShiftTab},
                             {"\x7f", rt::key::Del}};
    if ((terminal & 4) != 0)
        for (char32_t c = 0x80; c <= 0xFF; ++c) options.high_bytes.push_back(c);
    rt::KeyDecoder decoder(std::move(options));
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
    // Each wait that runs out may leave another behind it (held bytes read
    // afresh), never more of them than bytes.
    for (std::size_t waits = 0; waits <= size; ++waits)
        if (const auto until = decoder.deadline()) decoder.poll(*until, keys);
    if (decoder.pending()) std::abort();
    return 0;
}
