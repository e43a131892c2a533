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
// - A pending prefix expires the ESC wait after its last byte (50 ms, or
//   what the terminal's user set with ESCDELAY): a lone ESC
//   becomes the ESC key, a lone ESC O, ESC P or ESC X the Alt key of that
//   letter, a lone ESC ], ESC ^ or ESC _ the Alt key of that sign (which
//   has no code: nothing); an unfinished sequence or character is dropped.
// - A terminal's reports and strings are consumed whole, however they are
//   split: a CSI sequence runs to its final byte (0x40-0x7E); OSC, DCS, SOS,
//   PM and APC strings run to their terminator (ESC \ or BEL), begin only
//   when their next byte follows the introducer within the ESC wait, and
//   end without a key once the ESC wait passes after their last byte;
//   an X10 mouse report takes its three value bytes with it. So keys typed
//   after an Alt key that starts a string are never lost to it.
// - A character that code page 437 has no byte for comes out as
//   key::typed_char of it, never as some other key and never as nothing.
//   Characters are read in UTF-8, or where the locale's character set has
//   one byte a character, bytes 0x80-0xFF as that set has them.
// - The key strings a terminal's description names win over the decoder's
//   own forms: bytes that begin with a control byte and may still become
//   one of them are held until they are one (or, where a longer one may
//   follow, until the ESC wait passes), then give its key; bytes that
//   cannot are read by the decoder's own forms. So on a terminal whose Down
//   sends LF, LF is Down, and on one whose arrows are ESC A to ESC D, those
//   are arrows and never Alt keys.
// - A bracketed paste (ESC [ 200 ~ text ESC [ 201 ~) is no keys: it gives
//   key::Paste, then each character of its text up to its first line break
//   as key::typed_char; its line breaks, control bytes and escape
//   sequences are dropped, and so is everything after the first line break.
//   A paste whose end marker has not come a second after its last byte
//   (or the ESC wait, when that is longer) has ended.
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
    // The wait for the rest of a sequence after ESC, unless ESCDELAY says.
    // A terminal sends a string in one burst too: a string that has
    // stopped this long was an Alt key and the keys typed after it, and the
    // operator's next key must not wait longer than after a lone ESC.
    static constexpr std::chrono::milliseconds default_esc_timeout{50};
    // The ESC wait that ESCDELAY's value asks for: whole milliseconds from
    // 0 to 10000; the default for no value or any other.
    static std::chrono::milliseconds esc_timeout_of(const char* escdelay);

    // A key string of a terminal's description and the runtime's key for it.
    struct DescribedKey {
        std::string bytes;
        int key = 0;
    };

    struct Options {
        // Most terminals send 0x7F for Backspace and 0x08 for
        // Ctrl+Backspace. A terminal whose Backspace sends 0x08 (its
        // terminal description says so) has no Ctrl+Backspace of its own:
        // there both bytes are Backspace.
        bool backspace_sends_ctrl_h = false;
        // The key strings of the terminal's description; where two keys
        // have the same string, the first keeps it. Strings that do not
        // begin with a control byte are left out.
        std::vector<DescribedKey> described;
        std::chrono::milliseconds esc_timeout = default_esc_timeout;
        // The characters that the bytes 0x80-0xFF stand for in a character
        // set of one byte a character (0: none); empty for UTF-8.
        std::vector<char32_t> high_bytes;
    };
    explicit KeyDecoder(Options options);
    KeyDecoder() : KeyDecoder(Options{}) {}

    // Decodes `bytes`, received at `now`, and hands each key they complete
    // to `sink`.
    void feed(std::string_view bytes, Clock::time_point now, KeySink& sink);
    // Called when no further byte has come: gives `sink` the ESC key when a
    // lone ESC has waited out its timeout, and the Alt key of a lone ESC O,
    // ESC P or ESC X (an expired unfinished sequence or string gives
    // nothing). Gives nothing while the timeout is still running.
    void poll(Clock::time_point now, KeySink& sink);

    // True while bytes wait for their continuation, or a paste for its end.
    bool pending() const { return state_ != State::Ground || !held_.empty() || paste_; }
    std::chrono::milliseconds esc_timeout() const { return esc_timeout_; }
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
    // Holds a byte that may belong to a described key string; false when
    // it cannot, and the decoder's own forms read it.
    bool hold(std::uint8_t b, KeySink& out);
    // Ends what was held: its longest described key, if any, then the rest.
    void end_held(std::string bytes, KeySink& out);
    // The held bytes that are no described key: the first read by the own
    // forms, the rest stepped afresh.
    void release(std::string bytes, KeySink& out);
    void dispatch(std::uint8_t b, KeySink& out);
    void in_paste(std::uint8_t b, KeySink& out);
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
    // Ends an escape sequence with its key (0: none).
    void emit_sequence(int key, KeySink& out) const;
    void reset() {
        state_ = State::Ground;
        params_.clear();
        overlong_ = false;
        drop_char_ = false;
        mouse_left_ = mouse_lead_ = 0;
    }

    bool backspace_sends_ctrl_h_ = false;
    std::vector<DescribedKey> described_;
    std::chrono::milliseconds esc_timeout_ = default_esc_timeout;
    std::vector<char32_t> high_bytes_;
    // Bytes that may still become a described key, and the longest of
    // their beginnings that is one already (its length and key; 0: none).
    std::string held_;
    std::size_t held_match_ = 0;
    int held_key_ = 0;
    bool paste_ = false;        // inside a bracketed paste
    bool paste_cut_ = false;    // past the paste's first line break
    std::size_t paste_end_ = 0; // bytes of the end marker matched so far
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
