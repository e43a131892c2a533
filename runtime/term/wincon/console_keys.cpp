// The console key translation. Shift and Alt on the movement keys give the
// plain key and a key the runtime has no code for is dropped, as the
// terminal's key decoder does, so that the same keys do the same on both.
#include "term/wincon/console_keys.hpp"

#include "term/keys.hpp"

namespace rt::wincon {

namespace {

// A console reports AltGr as Left Ctrl with Right Alt, on every layout and
// whether or not the layout has a character there: that pair is AltGr and
// neither Ctrl nor Alt. Either key pressed on its own besides (Right Ctrl,
// Left Alt) still counts as itself.
bool alt_gr_of(std::uint32_t s) {
    return (s & keystate::LeftCtrl) != 0 && (s & keystate::RightAlt) != 0;
}
bool ctrl_of(std::uint32_t s) {
    return (s & keystate::RightCtrl) != 0 || ((s & keystate::LeftCtrl) != 0 && !alt_gr_of(s));
}
bool alt_of(std::uint32_t s) {
    return (s & keystate::LeftAlt) != 0 || ((s & keystate::RightAlt) != 0 && !alt_gr_of(s));
}
bool shift_of(std::uint32_t s) { return (s & keystate::Shift) != 0; }

// A key named by its virtual key alone; 0 for the others.
int movement_key(std::uint16_t vkey, bool ctrl) {
    switch (vkey) {
    case vk::Up: return ctrl ? key::CtrlUp : key::Up;
    case vk::Down: return ctrl ? key::CtrlDown : key::Down;
    case vk::Left: return ctrl ? key::CtrlLeft : key::Left;
    case vk::Right: return ctrl ? key::CtrlRight : key::Right;
    case vk::Home: return ctrl ? key::CtrlHome : key::Home;
    case vk::End: return ctrl ? key::CtrlEnd : key::End;
    case vk::Prior: return ctrl ? key::CtrlPgUp : key::PgUp;
    case vk::Next: return ctrl ? key::CtrlPgDn : key::PgDn;
    case vk::Insert: return ctrl ? key::CtrlIns : key::Ins;
    case vk::Delete: return ctrl ? key::CtrlDel : key::Del;
    default: return 0;
    }
}

int function_key(std::uint16_t vkey) {
    static constexpr int codes[12] = {key::F1, key::F2, key::F3, key::F4,  key::F5,  key::F6,
                                      key::F7, key::F8, key::F9, key::F10, key::F11, key::F12};
    return codes[vkey - vk::F1];
}

// A typed character as its key: ASCII as it is, beyond it its code page 437
// byte or its typed_char (as on the terminal); 0 for a
// control character no key stands for. A character beyond the basic plane
// comes as two events, one per surrogate half: the first half gives the
// sign that it cannot be typed once, the second nothing.
int typed_character(char16_t c) {
    if (c >= 0x20 && c < 0x7F) return c;
    if (c < 0x80 || (c >= 0xDC00 && c <= 0xDFFF)) return 0;
    if (c >= 0xD800 && c <= 0xDBFF) return key::Untypeable;
    return key::of_typed(c);
}

int key_of(const ConsoleKeyEvent& e) {
    const std::uint32_t s = e.key_state;
    const bool ctrl = ctrl_of(s), alt = alt_of(s), shift = shift_of(s);
    const std::uint16_t v = e.virtual_key;

    // Ctrl+Break comes to the control handler as well; there it is taken,
    // so that it counts once.
    if (v == vk::Cancel) return 0;
    if (int k = movement_key(v, ctrl)) {
        // A keypad key (not the cursor block's, which is enhanced) with Alt
        // held is a digit of a character typed as Alt+numpad, NumLock off:
        // only the character, on the release of Alt, counts.
        if (alt && !ctrl && (s & keystate::Enhanced) == 0) return 0;
        return k;
    }
    if (v >= vk::F1 && v <= vk::F12) return function_key(v);
    switch (v) {
    case vk::Return: return key::Enter;
    case vk::Escape: return key::Esc;
    case vk::Back: return ctrl ? key::CtrlBackspace : key::Backspace;
    case vk::Tab: return shift ? key::ShiftTab : key::Tab;
    default: break;
    }

    const bool letter = v >= 'A' && v <= 'Z';
    // A character the layout typed with AltGr, or with Ctrl and Alt (which
    // the system takes for AltGr), is that character. AltGr that typed
    // nothing (a layout with no character on that key) is no key, never an
    // Alt key: Alt+C would cancel the run.
    const bool third_level = alt_gr_of(s) || (alt && ctrl);
    if (!(third_level && e.character >= 0x20)) {
        if (alt) return letter ? key::alt_of(v) : 0;
        if (ctrl) return letter ? v - 'A' + 1 : 0;
    }
    return typed_character(e.character);
}

} // namespace

std::vector<int> translate_key_event(const ConsoleKeyEvent& e) {
    if (!e.key_down) {
        // Alt+numpad digits: the character comes with the release of Alt.
        if (e.virtual_key == vk::Menu && e.character != 0)
            if (int k = typed_character(e.character)) return {k};
        return {};
    }
    const int k = key_of(e);
    if (k == 0) return {};
    return std::vector<int>(e.repeat_count == 0 ? 1u : e.repeat_count, k);
}

} // namespace rt::wincon
