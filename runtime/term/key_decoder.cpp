// The terminal input decoder: a byte-at-a-time state machine over the
// sequences that xterm, tmux, rxvt and the Linux console send. Modifiers are
// read from the xterm parameter form (CSI 1;5A, CSI 5;5~); the runtime has
// Ctrl forms of the movement keys only, so Shift and Alt on those keys give
// the plain key, and a key the runtime has no code for is dropped whole.
// What the terminal sends of its own (cursor and mode reports, colour
// replies, mouse reports) is consumed whole, so that none of it is ever
// typed into a field.
#include "term/key_decoder.hpp"

#include "term/keys.hpp"

#include <charconv>

namespace rt {

namespace {

// Longest parameter text of any sequence a key sends ("27;5;1114111").
constexpr std::size_t max_params = 16;
// Longest key string of a description that joins the decoder's forms; no
// terminal's keys come near it.
constexpr std::size_t max_described = 32;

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

KeyDecoder::KeyDecoder(bool backspace_sends_ctrl_h, std::vector<DescribedKey> described)
    : backspace_sends_ctrl_h_(backspace_sends_ctrl_h) {
    for (DescribedKey& k : described)
        if (k.bytes.size() >= 2 && k.bytes.size() <= max_described && k.bytes[0] == '\x1b' &&
            k.key != 0)
            described_.push_back(std::move(k));
}

std::optional<KeyDecoder::Clock::time_point> KeyDecoder::deadline() const {
    if (state_ == State::Ground) return std::nullopt;
    const bool in_string = state_ == State::String || state_ == State::StringEsc;
    return last_byte_ + (in_string ? string_timeout : esc_timeout);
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
    const auto until = deadline();
    if (!until || now < *until) return;
    emit_sequence(expired_key(), sink);
    reset();
}

void KeyDecoder::emit_sequence(int own, KeySink& out) const {
    int k = own;
    if (k == 0)
        for (const DescribedKey& d : described_)
            if (d.bytes == sequence_) {
                k = d.key;
                break;
            }
    if (k != 0) out.put(k);
}

void KeyDecoder::step(std::uint8_t b, KeySink& out) {
    // The bytes of a sequence are kept for the description's keys; one
    // that a longer one (or none) cannot match is cut short.
    if (state_ != State::Ground && sequence_.size() <= max_described)
        sequence_.push_back(static_cast<char>(b));
    dispatch(b, out);
    if (b == 0x1B && state_ == State::Esc) sequence_.assign(1, '\x1b');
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
        ground(b, out);
    }
}

void KeyDecoder::finish_csi(char final, KeySink& out) {
    emit_sequence(csi_key(final), out);
    reset();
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
    sequence_.pop_back();
    emit_sequence(expired_key(), out);
    reset();
    ground(b, out);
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
        ground(b, out);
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
        ground(b, out);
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
        ground(b, out);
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
            ground(b, out);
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

void KeyDecoder::emit_char(char32_t c, KeySink& out) { out.put(key::of_typed(c)); }

} // namespace rt
