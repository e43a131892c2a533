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
// - The key strings a terminal's description names join the decoder's own
//   forms: an escape sequence that the decoder's own forms give no key for
//   is the key the description names for it, if any.
// - Each key goes to the caller's sink the moment its last byte is decoded;
//   the decoder keeps no keys of its own.
#pragma once

#include "term/key_sink.hpp"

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

    // A key string of a terminal's description and the runtime's key for it.
    struct DescribedKey {
        std::string bytes;
        int key = 0;
    };

    // Most terminals send 0x7F for Backspace and 0x08 for Ctrl+Backspace.
    // A terminal whose Backspace sends 0x08 (its terminal description says
    // so) has no Ctrl+Backspace of its own: there both bytes are Backspace.
    // `described` are the key strings of the terminal's description; those
    // that are no escape sequence (a lone control byte) are left to the
    // decoder's own reading.
    explicit KeyDecoder(bool backspace_sends_ctrl_h = false,
                        std::vector<DescribedKey> described = {});

    // Decodes `bytes`, received at `now`, and hands each key they complete
    // to `sink`.
    void feed(std::string_view bytes, Clock::time_point now, KeySink& sink);
    // Called when no further byte has come: gives `sink` the ESC key when a
    // lone ESC has waited out its timeout, and the Alt key of a lone ESC O,
    // ESC P or ESC X (an expired unfinished sequence or string gives
    // nothing). Gives nothing while the timeout is still running.
    void poll(Clock::time_point now, KeySink& sink);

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
        CsiDollar, // "CSI digits $": rxvt's Shift key
        Ss3,
        Utf8,
        Mouse,     // the value bytes of an X10 mouse report
        EscString, // ESC P, X, ], ^ or _: a string starts, or it was Alt with that key
        String,    // inside an OSC, DCS, SOS, PM or APC string
        StringEsc, // ESC inside a string: "\" ends it
    };

    void step(std::uint8_t b, KeySink& out);
    void dispatch(std::uint8_t b, KeySink& out);
    void ground(std::uint8_t b, KeySink& out);
    void after_esc(std::uint8_t b, KeySink& out);
    void in_csi(std::uint8_t b, KeySink& out);
    void in_csi_dollar(std::uint8_t b, KeySink& out);
    void in_ss3(std::uint8_t b, KeySink& out);
    void in_mouse(std::uint8_t b, KeySink& out);
    void in_string(std::uint8_t b, KeySink& out);
    int expired_key() const;
    void in_utf8(std::uint8_t b, KeySink& out);
    void finish_csi(char final, KeySink& out);
    // The key of the decoder's own forms for the CSI sequence in params_
    // ended by `final`; 0 for none.
    int csi_key(char final) const;
    void emit_char(char32_t c, KeySink& out);
    // Ends an escape sequence: `own` is the key of the decoder's own forms
    // for it (0: none), else the description's key for its bytes, if any.
    void emit_sequence(int own, KeySink& out) const;
    void reset() {
        state_ = State::Ground;
        params_.clear();
        overlong_ = false;
        drop_char_ = false;
        mouse_left_ = mouse_lead_ = 0;
    }

    bool backspace_sends_ctrl_h_ = false;
    std::vector<DescribedKey> described_;
    std::string sequence_; // the bytes of the escape sequence being decoded, ESC first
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
