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
//   becomes the ESC key, a lone ESC O, ESC P or ESC X the Alt key of that
//   letter, a lone ESC ], ESC ^ or ESC _ the Alt key of that sign (which
//   has no code: nothing); an unfinished sequence or character is dropped.
// - A terminal's reports and strings are consumed whole, however they are
//   split: a CSI sequence runs to its final byte (0x40-0x7E); OSC, DCS, SOS,
//   PM and APC strings run to their terminator (ESC \ or BEL), begin only
//   when their next byte follows the introducer within `esc_timeout`, and
//   end without a key once `string_timeout` passes after their last byte;
//   an X10 mouse report takes its three value bytes with it. So keys typed
//   after an Alt key that starts a string are never lost to it.
// - A character that code page 437 has no byte for comes out as
//   key::typed_char of it, never as some other key and never as nothing.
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
    // A terminal sends a string in one burst: a string that has stopped
    // this long was an Alt key and the keys typed after it, and the
    // operator's next key must not wait longer than after a lone ESC.
    static constexpr std::chrono::milliseconds string_timeout{50};

    // Most terminals send 0x7F for Backspace and 0x08 for Ctrl+Backspace.
    // A terminal whose Backspace sends 0x08 (its terminal description says
    // so) has no Ctrl+Backspace of its own: there both bytes are Backspace.
    explicit KeyDecoder(bool backspace_sends_ctrl_h = false)
        : backspace_sends_ctrl_h_(backspace_sends_ctrl_h) {}

    // Decodes `bytes`, received at `now`; returns the keys completed by them.
    std::vector<int> feed(std::string_view bytes, Clock::time_point now);
    // Called when no further byte has come: returns the ESC key when a lone
    // ESC has waited out its timeout, and the Alt key of a lone ESC O, ESC P
    // or ESC X (an expired unfinished sequence or string gives nothing).
    // Returns nothing while the timeout is still running.
    std::vector<int> poll(Clock::time_point now);

    // True while bytes wait for their continuation.
    bool pending() const { return state_ != State::Ground; }
    // When the pending prefix expires; nothing when none is pending.
    std::optional<Clock::time_point> deadline() const;

  private:
    enum class State {
        Ground,
        Esc,
        Csi,
        CsiBracket,
        CsiDollar, // "CSI digits $": rxvt's Shift key, unless a final byte follows
        Ss3,
        Utf8,
        Mouse,     // the value bytes of an X10 mouse report
        EscString, // ESC P, X, ], ^ or _: a string starts, or it was Alt with that key
        String,    // inside an OSC, DCS, SOS, PM or APC string
        StringEsc, // ESC inside a string: "\" ends it
    };

    void step(std::uint8_t b, std::vector<int>& out);
    void ground(std::uint8_t b, std::vector<int>& out);
    void after_esc(std::uint8_t b, std::vector<int>& out);
    void in_csi(std::uint8_t b, std::vector<int>& out);
    void in_csi_dollar(std::uint8_t b, std::vector<int>& out);
    void in_ss3(std::uint8_t b, std::vector<int>& out);
    void in_mouse(std::uint8_t b, std::vector<int>& out);
    void in_string(std::uint8_t b, std::vector<int>& out);
    int expired_key() const;
    void in_utf8(std::uint8_t b, std::vector<int>& out);
    void finish_csi(char final, std::vector<int>& out);
    void emit_char(char32_t c, std::vector<int>& out);
    void reset() {
        state_ = State::Ground;
        params_.clear();
        overlong_ = false;
        drop_char_ = false;
        mouse_left_ = mouse_lead_ = 0;
    }

    bool backspace_sends_ctrl_h_ = false;
    State state_ = State::Ground;
    Clock::time_point last_byte_{};
    std::string params_;            // parameter and intermediate bytes of a CSI or SS3
    bool overlong_ = false;         // parameters beyond what any known key uses
    char32_t utf8_code_ = 0;        // code point being assembled
    int utf8_left_ = 0;             // continuation bytes still expected
    char32_t utf8_min_ = 0;         // smallest code point the lead byte allows
    bool drop_char_ = false;        // the character being assembled was typed with Alt
    std::uint8_t string_intro_ = 0; // the byte after ESC that may start a string
    int mouse_left_ = 0;            // value bytes of a mouse report still expected
    int mouse_lead_ = 0;            // a UTF-8 lead byte of a value waits for its continuation
};

} // namespace rt
