// The terminal input decoder: a byte-at-a-time state machine over the
// sequences that xterm, tmux, rxvt and the Linux console send. Modifiers are
// read from the xterm parameter form (CSI 1;5A, CSI 5;5~); the runtime has
// Ctrl forms of the movement keys only, so Shift and Alt on those keys give
// the plain key, and a key the runtime has no code for is dropped whole.
// What the terminal sends of its own (cursor and mode reports, colour
// replies, mouse reports) is consumed whole, so that none of it is ever
// typed into a field. In front of those forms stand the key strings of the
// terminal's description, matched byte by byte as they come.
#include "term/key_decoder.hpp"

#include "term/keys.hpp"

#include <algorithm>
#include <charconv>

namespace rt {

namespace {

// Longest parameter text of any sequence a key sends ("27;5;1114111").
constexpr std::size_t max_params = 16;
// Longest key string of a description that joins the decoder's forms; no
// terminal's keys come near it.
constexpr std::size_t max_described = 32;
// The bytes that end a bracketed paste.
constexpr std::string_view paste_end_marker = "\x1b[201~";
// The most an ESCDELAY may ask to wait: beyond it ESC would seem dead.
constexpr int max_esc_delay_ms = 10000;

bool is_control_byte(std::uint8_t b) { return b < 0x20 || b == 0x7F; }

struct Params {
    int first = 0;    // 0 when absent
    int modifier = 1; // xterm form: 1 + (1 shift | 2 alt | 4 ctrl | ...)
    int third = 0;
    bool private_marker = false;
};

Params parse_params(std::string_view text) {
    Params p;
    if (!text.empty() && (text[0] == '<' || text[0] == '=' || text[0] == '>' || text[0] == '?')) {
        p.private_marker = true;
        return p;
    }
    int values[3] = {0, 0, 0};
    int index = 0;
    std::size_t start = 0;
    while (index < 3 && start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view part = text.substr(start, end - start);
        // Sub-parameters (kitty "97:65") carry alternate keys we do not use.
        if (auto colon = part.find(':'); colon != std::string_view::npos)
            part = part.substr(0, colon);
        int v = 0;
        if (!part.empty()) std::from_chars(part.data(), part.data() + part.size(), v);
        values[index++] = v;
        start = end + 1;
    }
    p.first = values[0];
    if (values[1] > 0) p.modifier = values[1];
    p.third = values[2];
    return p;
}

bool ctrl_in(int modifier) { return ((modifier - 1) & 4) != 0; }
bool alt_in(int modifier) { return ((modifier - 1) & 2) != 0; }
bool shift_in(int modifier) { return ((modifier - 1) & 1) != 0; }

int arrow(char final, bool ctrl) {
    switch (final) {
    case 'A': return ctrl ? key::CtrlUp : key::Up;
    case 'B': return ctrl ? key::CtrlDown : key::Down;
    case 'C': return ctrl ? key::CtrlRight : key::Right;
    case 'D': return ctrl ? key::CtrlLeft : key::Left;
    default: return 0;
    }
}

// The "CSI n ~" family (and rxvt's "CSI n ^" for Ctrl).
int tilde_key(int n, bool ctrl) {
    switch (n) {
    case 1:
    case 7: return ctrl ? key::CtrlHome : key::Home;
    case 4:
    case 8: return ctrl ? key::CtrlEnd : key::End;
    case 2: return ctrl ? key::CtrlIns : key::Ins;
    case 3: return ctrl ? key::CtrlDel : key::Del;
    case 5: return ctrl ? key::CtrlPgUp : key::PgUp;
    case 6: return ctrl ? key::CtrlPgDn : key::PgDn;
    case 11: return key::F1;
    case 12: return key::F2;
    case 13: return key::F3;
    case 14: return key::F4;
    case 15: return key::F5;
    case 17: return key::F6;
    case 18: return key::F7;
    case 19: return key::F8;
    case 20: return key::F9;
    case 21: return key::F10;
    case 23: return key::F11;
    case 24: return key::F12;
    default: return 0;
    }
}

int function_key_pqrs(char final) {
    switch (final) {
    case 'P': return key::F1;
    case 'Q': return key::F2;
    case 'R': return key::F3;
    case 'S': return key::F4;
    default: return 0;
    }
}

bool is_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A character typed with modifiers, as terminals report it in the
// "CSI 27;m;c ~" and "CSI c;m u" forms; 0 when the runtime has no code.
int modified_char(char32_t c, int modifier) {
    const bool ctrl = ctrl_in(modifier), alt = alt_in(modifier), shift = shift_in(modifier);
    switch (c) {
    case 9: return shift ? key::ShiftTab : key::Tab;
    case 13: return key::Enter;
    case 27: return key::Esc;
    case 8:
    case 127: return ctrl ? key::CtrlBackspace : key::Backspace;
    default: break;
    }
    if (is_letter(c)) {
        if (alt) return key::alt_of(static_cast<int>(c));
        if (ctrl) return static_cast<int>(c) & 0x1F;
        return static_cast<int>(c);
    }
    if (ctrl || alt) return 0;
    if (c >= 0x20 && c < 0x7F) return static_cast<int>(c);
    if (c >= 0x80) return key::of_typed(c);
    return 0;
}

bool all_digits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

int first_number(std::string_view text) {
    int v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

} // namespace

std::chrono::milliseconds KeyDecoder::esc_timeout_of(const char* escdelay) {
    if (escdelay == nullptr || *escdelay == '\0') return default_esc_timeout;
    const std::string_view text(escdelay);
    int ms = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ms);
    if (ec != std::errc{} || end != text.data() + text.size() || !all_digits(text) ||
        ms > max_esc_delay_ms)
        return default_esc_timeout;
    return std::chrono::milliseconds(ms);
}

KeyDecoder::KeyDecoder(Options options)
    : backspace_sends_ctrl_h_(options.backspace_sends_ctrl_h), esc_timeout_(options.esc_timeout),
      high_bytes_(std::move(options.high_bytes)) {
    if (high_bytes_.size() != 128) high_bytes_.clear();
    for (DescribedKey& k : options.described) {
        if (k.bytes.empty() || k.bytes.size() > max_described ||
            !is_control_byte(static_cast<std::uint8_t>(k.bytes[0])) || k.key == 0)
            continue;
        const bool named = std::any_of(described_.begin(), described_.end(),
                                       [&](const DescribedKey& d) { return d.bytes == k.bytes; });
        if (!named) described_.push_back(std::move(k));
    }
}

std::optional<KeyDecoder::Clock::time_point> KeyDecoder::deadline() const {
    // A paste waits long: its text may come in many pieces.
    if (paste_ && state_ == State::Ground)
        return last_byte_ + std::max(esc_timeout_, std::chrono::milliseconds(1000));
    if (state_ == State::Ground && held_.empty()) return std::nullopt;
    return last_byte_ + esc_timeout_;
}

// The key a prefix stands for when nothing followed it; 0 for none.
int KeyDecoder::expired_key() const {
    switch (state_) {
    case State::Esc: return key::Esc;
    case State::Ss3: return params_.empty() ? key::AltO : 0;
    case State::EscString: return key::alt_of(string_intro_);
    case State::CsiDollar: return tilde_key(first_number(params_), false);
    default: return 0;
    }
}

void KeyDecoder::feed(std::string_view bytes, Clock::time_point now, KeySink& sink) {
    for (char ch : bytes) {
        last_byte_ = now;
        step(static_cast<std::uint8_t>(ch), sink);
    }
}

void KeyDecoder::poll(Clock::time_point now, KeySink& sink) {
    // Held bytes that waited out the ESC wait are the longest described key
    // they begin with, or the own forms' to read; what those then hold may
    // have waited it out too.
    for (;;) {
        const auto until = deadline();
        if (!until || now < *until) return;
        if (!held_.empty()) {
            end_held(std::move(held_), sink);
            continue;
        }
        if (state_ == State::Ground) {
            // A paste whose end never came.
            paste_ = paste_cut_ = false;
            paste_end_ = 0;
            return;
        }
        emit_sequence(expired_key(), sink);
        reset();
    }
}

void KeyDecoder::emit_sequence(int key, KeySink& out) const {
    if (key != 0) out.put(key);
}

void KeyDecoder::step(std::uint8_t b, KeySink& out) {
    if (paste_ && state_ == State::Ground) {
        in_paste(b, out);
        return;
    }
    if (state_ == State::Ground && hold(b, out)) return;
    dispatch(b, out);
}

bool KeyDecoder::hold(std::uint8_t b, KeySink& out) {
    if (held_.empty() && !is_control_byte(b)) return false;
    std::string bytes = held_ + static_cast<char>(b);
    int exact = 0;
    bool longer = false;
    for (const DescribedKey& d : described_) {
        if (d.bytes == bytes)
            exact = d.key;
        else if (d.bytes.size() > bytes.size() && d.bytes.compare(0, bytes.size(), bytes) == 0)
            longer = true;
    }
    if (exact != 0 && !longer) {
        held_.clear();
        held_match_ = 0;
        held_key_ = 0;
        out.put(exact);
        return true;
    }
    if (exact != 0 || longer) {
        held_ = std::move(bytes);
        if (exact != 0) {
            held_match_ = held_.size();
            held_key_ = exact;
        }
        return true;
    }
    if (held_.empty()) return false;
    // The byte ends what was held, and is read afresh with the rest.
    end_held(std::move(bytes), out);
    return true;
}

void KeyDecoder::end_held(std::string bytes, KeySink& out) {
    // The longest described key the held bytes begin with, if any, and the
    // rest read afresh.
    const std::size_t match = held_match_;
    const int key = held_key_;
    held_.clear();
    held_match_ = 0;
    held_key_ = 0;
    if (match > 0) {
        out.put(key);
        for (std::size_t i = match; i < bytes.size(); ++i)
            step(static_cast<std::uint8_t>(bytes[i]), out);
    } else {
        release(std::move(bytes), out);
    }
}

void KeyDecoder::release(std::string bytes, KeySink& out) {
    // The first byte cannot start a described key any more; those after it
    // may.
    dispatch(static_cast<std::uint8_t>(bytes[0]), out);
    for (std::size_t i = 1; i < bytes.size(); ++i) step(static_cast<std::uint8_t>(bytes[i]), out);
}

void KeyDecoder::in_paste(std::uint8_t b, KeySink& out) {
    if (paste_end_ > 0) {
        if (b == static_cast<std::uint8_t>(paste_end_marker[paste_end_])) {
            if (++paste_end_ == paste_end_marker.size()) {
                paste_ = paste_cut_ = false;
                paste_end_ = 0;
            }
            return;
        }
        // Another escape sequence inside the text: dropped, this byte read
        // as text again.
        paste_end_ = 0;
    }
    if (b == 0x1B) {
        paste_end_ = 1;
    } else if (b == 0x0D || b == 0x0A) {
        paste_cut_ = true;
    } else if (b >= 0x20 && b < 0x7F) {
        if (!paste_cut_) out.put(key::typed_char(b));
    } else if (b >= 0x80) {
        // A character of the text: read as typed characters are.
        ground(b, out);
    }
}

void KeyDecoder::dispatch(std::uint8_t b, KeySink& out) {
    switch (state_) {
    case State::Ground: ground(b, out); break;
    case State::Esc: after_esc(b, out); break;
    case State::Csi:
    case State::CsiBracket: in_csi(b, out); break;
    case State::CsiDollar: in_csi_dollar(b, out); break;
    case State::Ss3: in_ss3(b, out); break;
    case State::Utf8: in_utf8(b, out); break;
    case State::Mouse: in_mouse(b, out); break;
    case State::EscString:
        state_ = State::String;
        in_string(b, out);
        break;
    case State::String:
    case State::StringEsc: in_string(b, out); break;
    }
}

void KeyDecoder::ground(std::uint8_t b, KeySink& out) {
    if (b == 0x1B) {
        state_ = State::Esc;
    } else if (b == 0x7F) {
        out.put(key::Backspace);
    } else if (b == 0x08) {
        out.put(backspace_sends_ctrl_h_ ? key::Backspace : key::CtrlBackspace);
    } else if (b == 0x0D || b == 0x0A) {
        out.put(key::Enter);
    } else if (b >= 0x01 && b <= 0x1A) {
        out.put(b);
    } else if (b >= 0x20 && b < 0x7F) {
        out.put(b);
    } else if (b >= 0x80 && !high_bytes_.empty()) {
        // A character of the locale's one-byte set; its C1 controls and
        // the bytes it has no character for are dropped.
        if (const char32_t c = high_bytes_[b - 0x80]; c >= 0xA0) emit_char(c, out);
    } else if (b >= 0xC2 && b <= 0xF4) {
        state_ = State::Utf8;
        const int extra = b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        static constexpr char32_t lead_mask[] = {0, 0x1F, 0x0F, 0x07};
        static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        utf8_code_ = b & lead_mask[extra];
        utf8_left_ = extra;
        utf8_min_ = smallest[extra];
    }
    // Anything else is dropped: a stray continuation byte, an invalid lead
    // byte, and NUL and 0x1C-0x1F (Ctrl+Space, Ctrl+\ ] ^ _), which have no
    // key of their own: their codes would read as F1 and the Ctrl movement
    // keys.
}

void KeyDecoder::after_esc(std::uint8_t b, KeySink& out) {
    if (b == '[') {
        state_ = State::Csi;
        params_.clear();
        overlong_ = false;
    } else if (b == 'O') {
        state_ = State::Ss3;
        params_.clear();
        overlong_ = false;
    } else if (b == 'P' || b == 'X' || b == ']' || b == '^' || b == '_') {
        // DCS, SOS, OSC (a colour reply, a title), PM or APC, or Alt with
        // that key: which one, the next byte or its absence tells.
        state_ = State::EscString;
        string_intro_ = b;
    } else if (b == 0x1B) {
        // ESC pressed twice: the first is a key, the second waits anew.
        out.put(key::Esc);
    } else if (is_letter(b)) {
        emit_sequence(key::alt_of(b), out);
        reset();
    } else if (b >= 0x80 && !high_bytes_.empty()) {
        // Alt with a character of the locale's one-byte set: no code.
        reset();
    } else if (b >= 0xC2 && b <= 0xF4) {
        // Alt with a non-ASCII character: no code; the character is dropped.
        state_ = State::Ground;
        ground(b, out);
        drop_char_ = true;
    } else {
        // Alt with a digit, a sign or a control key: the runtime has no code.
        emit_sequence(0, out);
        reset();
    }
}

void KeyDecoder::in_csi(std::uint8_t b, KeySink& out) {
    if (state_ == State::CsiBracket) {
        // The Linux console's F1-F5: ESC [ [ A .. ESC [ [ E.
        if (b == 0x1B) {
            reset();
            state_ = State::Esc;
            return;
        }
        static constexpr int fkeys[] = {key::F1, key::F2, key::F3, key::F4, key::F5};
        emit_sequence(b >= 'A' && b <= 'E' ? fkeys[b - 'A'] : 0, out);
        reset();
        return;
    }
    if (b == '[' && params_.empty()) {
        state_ = State::CsiBracket;
    } else if (b == 'M' && params_.empty()) {
        // An X10 mouse report: three value bytes follow.
        state_ = State::Mouse;
        mouse_left_ = 3;
        mouse_lead_ = 0;
    } else if (b == '$' && all_digits(params_)) {
        // rxvt ends its Shift forms with '$', which elsewhere is an
        // intermediate byte before a report's final byte.
        state_ = State::CsiDollar;
    } else if (b >= 0x20 && b <= 0x3F) {
        // Parameter and intermediate bytes: the sequence goes on.
        if (params_.size() < max_params)
            params_.push_back(static_cast<char>(b));
        else
            overlong_ = true;
    } else if (b >= 0x40 && b <= 0x7E) {
        finish_csi(static_cast<char>(b), out);
    } else if (b == 0x1B) {
        reset();
        state_ = State::Esc;
    } else {
        // A control byte or non-ASCII byte cuts the sequence short: the
        // sequence is dropped and the byte stands for itself.
        reset();
        step(b, out);
    }
}

void KeyDecoder::finish_csi(char final, KeySink& out) {
    const bool paste_begins = final == '~' && params_ == "200";
    emit_sequence(csi_key(final), out);
    reset();
    if (paste_begins) {
        paste_ = true;
        paste_cut_ = false;
        paste_end_ = 0;
        out.put(key::Paste);
    }
}

int KeyDecoder::csi_key(char final) const {
    const std::string& params = params_;
    if (overlong_) return 0;
    // An intermediate byte marks a report or a sequence no key sends.
    for (char c : params)
        if (c < 0x30) return 0;
    Params p = parse_params(params);
    if (p.private_marker) return 0;
    const bool ctrl = ctrl_in(p.modifier);
    int k = 0;
    switch (final) {
    case 'A':
    case 'B':
    case 'C':
    case 'D': k = arrow(final, ctrl); break;
    case 'a':
    case 'b':
    case 'c':
    case 'd': // rxvt Shift+arrow
        k = arrow(static_cast<char>(final - 'a' + 'A'), false);
        break;
    case 'H': k = ctrl ? key::CtrlHome : key::Home; break;
    case 'F': k = ctrl ? key::CtrlEnd : key::End; break;
    case 'Z': k = key::ShiftTab; break;
    case 'R':
        // "CSI row;col R" is a cursor position report, never F3, even at
        // row 1, where it reads as xterm's modified F3.
        if (p.first <= 1 && params.find(';') == std::string::npos) k = key::F3;
        break;
    case 'P':
    case 'Q':
    case 'S':
        if (p.first <= 1) k = function_key_pqrs(final);
        break;
    case '~':
        if (p.first == 27)
            k = modified_char(static_cast<char32_t>(p.third), p.modifier);
        else
            k = tilde_key(p.first, ctrl);
        break;
    case '^':
    case '@': k = tilde_key(p.first, true); break; // rxvt Ctrl, Ctrl+Shift
    case 'u':
        if (p.first > 0) k = modified_char(static_cast<char32_t>(p.first), p.modifier);
        break;
    default: break;
    }
    return k;
}

void KeyDecoder::in_csi_dollar(std::uint8_t b, KeySink& out) {
    // The terminal's reports with '$' as their intermediate byte carry two
    // parameters ("CSI 4;1$y") and never come here: this is the rxvt key,
    // and whatever follows it is decoded afresh, a letter or digit typed
    // right after it included.
    emit_sequence(expired_key(), out);
    reset();
    step(b, out);
}

void KeyDecoder::in_ss3(std::uint8_t b, KeySink& out) {
    if ((b >= '0' && b <= '9') || b == ';') {
        // Old xterm put the modifier here: ESC O 5 A.
        if (params_.size() < max_params) params_.push_back(static_cast<char>(b));
        return;
    }
    if (b < 0x20 || b >= 0x7F) {
        // ESC O cut short by a control byte (the next key's ESC among
        // them) was Alt+Shift+O.
        if (const int k = expired_key(); k != 0) out.put(k);
        reset();
        step(b, out);
        return;
    }
    int modifier = 1;
    if (!params_.empty()) {
        int v = 0;
        const std::string_view text = params_;
        const std::string_view last =
            text.substr(text.rfind(';') == std::string_view::npos ? 0 : text.rfind(';') + 1);
        std::from_chars(last.data(), last.data() + last.size(), v);
        if (v > 0) modifier = v;
    }
    reset();
    const bool ctrl = ctrl_in(modifier);
    int k = 0;
    switch (b) {
    case 'A':
    case 'B':
    case 'C':
    case 'D': k = arrow(static_cast<char>(b), ctrl); break;
    case 'a':
    case 'b':
    case 'c':
    case 'd': // rxvt Ctrl+arrow
        k = arrow(static_cast<char>(b - 'a' + 'A'), true);
        break;
    case 'H': k = ctrl ? key::CtrlHome : key::Home; break;
    case 'F': k = ctrl ? key::CtrlEnd : key::End; break;
    case 'P':
    case 'Q':
    case 'R':
    case 'S': k = function_key_pqrs(static_cast<char>(b)); break;
    case 'M': k = key::Enter; break; // keypad Enter in application mode
    case 'X': k = '='; break;
    default:
        // The keypad in application mode: ESC O j .. ESC O y.
        if (b >= 'j' && b <= 'y') k = "*+,-./0123456789"[b - 'j'];
        break;
    }
    emit_sequence(k, out);
}

void KeyDecoder::in_utf8(std::uint8_t b, KeySink& out) {
    if ((b & 0xC0) != 0x80) {
        // The character broke off: it is dropped, the byte starts afresh.
        reset();
        step(b, out);
        return;
    }
    utf8_code_ = (utf8_code_ << 6) | (b & 0x3F);
    if (--utf8_left_ > 0) return;
    const char32_t c = utf8_code_;
    const bool drop = drop_char_;
    reset();
    if (drop || c < utf8_min_ || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return;
    emit_char(c, out);
}

void KeyDecoder::in_mouse(std::uint8_t b, KeySink& out) {
    // Each value is one byte, or two when the terminal sends large
    // coordinates as UTF-8; a lead byte whose continuation does not come
    // was a value of its own (the old form, beyond column 95).
    if (b < 0x20) {
        reset();
        step(b, out);
        return;
    }
    if (mouse_lead_ != 0) {
        mouse_lead_ = 0;
        if ((b & 0xC0) == 0x80) {
            if (--mouse_left_ == 0) reset();
            return;
        }
        if (--mouse_left_ == 0) {
            reset();
            step(b, out);
            return;
        }
    }
    if (b >= 0xC2 && b <= 0xDF) {
        mouse_lead_ = b;
        return;
    }
    if (--mouse_left_ == 0) reset();
}

void KeyDecoder::in_string(std::uint8_t b, KeySink& out) {
    if (state_ == State::StringEsc) {
        if (b == '\\') {
            reset();
            return;
        }
        // An escape sequence inside a string cancels the string.
        reset();
        state_ = State::Esc;
        after_esc(b, out);
        return;
    }
    if (b == 0x07)
        reset();
    else if (b == 0x1B)
        state_ = State::StringEsc;
}

void KeyDecoder::emit_char(char32_t c, KeySink& out) {
    // A pasted character is text whatever it is, never a key, and none
    // after the paste's first line break is text any more.
    if (paste_) {
        if (!paste_cut_ && (c < 0x80 || c >= 0xA0)) out.put(key::typed_char(c));
        return;
    }
    out.put(key::of_typed(c));
}

} // namespace rt
