// Turns the bytes a terminal sends into the runtime's key codes. Pure: it
// reads no device and no clock; the caller hands it the bytes as they arrive
// and the time of arrival, so that the one ambiguity of terminal input (a lone
// ESC versus the start of an escape sequence) is decided by explicit time.
//
// Invariants:
// - Every byte fed is accounted for exactly once: it ends up in a key, or it
//   is part of a sequence or character that the runtime has no code for and
//   is dropped whole. The bytes of an escape sequence never come out as keys
//   of their own.
// - feed() never decides that a wait is over: bytes fed are taken to follow
//   what came before, however late the caller read them. Only poll() expires
//   a pending ESC or an unfinished sequence, and the caller calls it when it
//   has looked and found no further byte. So a key sent while the program was
//   busy is not split because the program read it late.
// - A pending prefix expires `esc_timeout` after its last byte: a lone ESC
//   becomes the ESC key; an unfinished sequence or character is dropped.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class KeyDecoder {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds esc_timeout{50};

    // Most terminals send 0x7F for Backspace and 0x08 for Ctrl+Backspace.
    // A terminal whose Backspace sends 0x08 (its terminal description says
    // so) has no Ctrl+Backspace of its own: there both bytes are Backspace.
    explicit KeyDecoder(bool backspace_sends_ctrl_h = false) : backspace_sends_ctrl_h_(backspace_sends_ctrl_h) {}

    // Decodes `bytes`, received at `now`; returns the keys completed by them.
    std::vector<int> feed(std::string_view bytes, Clock::time_point now);
    // Called when no further byte has come: returns the ESC key when a lone
    // ESC has waited out its timeout (an expired unfinished sequence gives
    // nothing). Returns nothing while the timeout is still running.
    std::vector<int> poll(Clock::time_point now);

    // True while bytes wait for their continuation.
    bool pending() const { return state_ != State::Ground; }
    // When the pending prefix expires; nothing when none is pending.
    std::optional<Clock::time_point> deadline() const;

  private:
    enum class State { Ground, Esc, Csi, CsiBracket, Ss3, Utf8 };

    void step(std::uint8_t b, std::vector<int>& out);
    void ground(std::uint8_t b, std::vector<int>& out);
    void after_esc(std::uint8_t b, std::vector<int>& out);
    void in_csi(std::uint8_t b, std::vector<int>& out);
    void in_ss3(std::uint8_t b, std::vector<int>& out);
    void in_utf8(std::uint8_t b, std::vector<int>& out);
    void finish_csi(char final, std::vector<int>& out);
    void emit_char(char32_t c, std::vector<int>& out);
    void reset() {
        state_ = State::Ground;
        params_.clear();
        overlong_ = false;
        drop_char_ = false;
    }

    bool backspace_sends_ctrl_h_ = false;
    State state_ = State::Ground;
    Clock::time_point last_byte_{};
    std::string params_;         // parameter and intermediate bytes of a CSI or SS3
    bool overlong_ = false;      // parameters beyond what any known key uses
    char32_t utf8_code_ = 0;     // code point being assembled
    int utf8_left_ = 0;          // continuation bytes still expected
    char32_t utf8_min_ = 0;      // smallest code point the lead byte allows
    bool drop_char_ = false;     // the character being assembled was typed with Alt
};

} // namespace rt
