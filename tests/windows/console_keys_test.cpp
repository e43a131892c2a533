// The console key translation, as a table of the key events a Windows
// console sends (virtual key, character, key state) and the runtime keys
// they give: every key of the browse and the edit field, typed letters in
// and out of code page 437, and the events that give no key.
#include "term/keys.hpp"
#include "term/wincon/console_keys.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

namespace key = rt::key;
namespace ks = rt::wincon::keystate;
using rt::wincon::ConsoleKeyEvent;

// Checks translate_key_event on hand-built events, so no console is needed. Each row of kCases
// goes through one parameterised test, which translates the row's events in order, joins the keys
// they give and compares them with the row's list. The state constants and the two event builders
// exist to keep a row to one line; a new key or rule is covered by adding a row. On a failure the
// row is printed with its events, so the input can be read from the test log.
constexpr std::uint32_t Enh = ks::Enhanced;
constexpr std::uint32_t Ctrl = ks::LeftCtrl;
constexpr std::uint32_t Alt = ks::LeftAlt;
constexpr std::uint32_t Shift = ks::Shift;
// Windows reports the AltGr key as right Alt together with left Ctrl. The rows using it check that
// this pair types a character, although each bit alone would make an Alt or a Ctrl key.
constexpr std::uint32_t AltGr = ks::RightAlt | ks::LeftCtrl;

// One row: the events are a sequence handed over in order, and keys is everything they give
// together, empty when they must give nothing. The name becomes part of the test's name.
struct Case {
    const char* name;
    std::vector<ConsoleKeyEvent> events;
    std::vector<int> keys;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// The character is printed as a number, which also shows control codes and surrogate halves; a
// char16_t cannot be written to a narrow stream directly.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name << ":";
    for (const ConsoleKeyEvent& e : c.events)
        *os << " {" << (e.key_down ? "down" : "up") << " vk=" << e.virtual_key
            << " char=" << int(e.character) << " state=" << e.key_state
            << " repeat=" << e.repeat_count << "}";
}

// The arguments follow the order of a table row, not that of the event's fields, which are filled
// by position: a change to the field order of ConsoleKeyEvent has to be followed here and in up.
// The repeat count defaults to 1, a single press.
ConsoleKeyEvent down(std::uint16_t vk, char16_t ch, std::uint32_t state = 0,
                     std::uint16_t repeat = 1) {
    return ConsoleKeyEvent{true, repeat, vk, 0, ch, state};
}
// A release has a repeat count of 1. It matters most for Alt (0x12), whose release can carry a
// character composed on the keypad.
ConsoleKeyEvent up(std::uint16_t vk, char16_t ch, std::uint32_t state = 0) {
    return ConsoleKeyEvent{false, 1, vk, 0, ch, state};
}

class ConsoleKeys : public ::testing::TestWithParam<Case> {};

TEST_P(ConsoleKeys, GiveTheRuntimeKeys) {
    std::vector<int> keys;
    // Since the keys are joined, a row fixes the total and the order but not which event gave a
    // key: the surrogate pair passes whichever half yields its single Untypeable.
    for (const ConsoleKeyEvent& e : GetParam().events)
        for (int k : rt::wincon::translate_key_event(e)) keys.push_back(k);
    EXPECT_EQ(keys, GetParam().keys);
}

const Case kCases[] = {
    // The cursor block (enhanced) and the keypad without NumLock (not).
    {"up", {down(0x26, 0, Enh)}, {key::Up}},
    {"down", {down(0x28, 0, Enh)}, {key::Down}},
    {"left", {down(0x25, 0, Enh)}, {key::Left}},
    {"right", {down(0x27, 0, Enh)}, {key::Right}},
    {"keypad_up", {down(0x26, 0, 0)}, {key::Up}},
    {"ctrl_up", {down(0x26, 0, Ctrl | Enh)}, {key::CtrlUp}},
    {"ctrl_down", {down(0x28, 0, ks::RightCtrl | Enh)}, {key::CtrlDown}},
    {"ctrl_left", {down(0x25, 0, Ctrl | Enh)}, {key::CtrlLeft}},
    {"ctrl_right", {down(0x27, 0, Ctrl | Enh)}, {key::CtrlRight}},
    {"shift_left_is_left", {down(0x25, 0, Shift | Enh)}, {key::Left}},
    {"alt_up_is_up", {down(0x26, 0, Alt | Enh)}, {key::Up}},
    {"home", {down(0x24, 0, Enh)}, {key::Home}},
    {"end", {down(0x23, 0, Enh)}, {key::End}},
    {"ctrl_home", {down(0x24, 0, Ctrl | Enh)}, {key::CtrlHome}},
    {"ctrl_end", {down(0x23, 0, Ctrl | Enh)}, {key::CtrlEnd}},
    {"pgup", {down(0x21, 0, Enh)}, {key::PgUp}},
    {"pgdn", {down(0x22, 0, Enh)}, {key::PgDn}},
    {"ctrl_pgup", {down(0x21, 0, Ctrl | Enh)}, {key::CtrlPgUp}},
    {"ctrl_pgdn", {down(0x22, 0, Ctrl | Enh)}, {key::CtrlPgDn}},
    {"keypad_pgdn", {down(0x22, 0, 0)}, {key::PgDn}},
    {"ins", {down(0x2D, 0, Enh)}, {key::Ins}},
    {"del", {down(0x2E, 0, Enh)}, {key::Del}},
    {"ctrl_ins", {down(0x2D, 0, Ctrl | Enh)}, {key::CtrlIns}},
    {"ctrl_del", {down(0x2E, 0, Ctrl | Enh)}, {key::CtrlDel}},
    // Editing and ending keys.
    {"backspace", {down(0x08, 0x08)}, {key::Backspace}},
    {"ctrl_backspace", {down(0x08, 0x7F, Ctrl)}, {key::CtrlBackspace}},
    {"tab", {down(0x09, 0x09)}, {key::Tab}},
    {"shift_tab", {down(0x09, 0x09, Shift)}, {key::ShiftTab}},
    {"enter", {down(0x0D, 0x0D)}, {key::Enter}},
    {"keypad_enter", {down(0x0D, 0x0D, Enh)}, {key::Enter}},
    {"esc", {down(0x1B, 0x1B)}, {key::Esc}},
    {"esc_without_character", {down(0x1B, 0)}, {key::Esc}},
    {"f1", {down(0x70, 0)}, {key::F1}},
    {"f10", {down(0x79, 0)}, {key::F10}},
    // Ctrl with a letter: its control code, whatever character came.
    {"ctrl_a", {down('A', 0x01, Ctrl)}, {key::CtrlA}},
    {"ctrl_c_is_a_key", {down('C', 0x03, Ctrl)}, {key::CtrlC}},
    {"ctrl_t", {down('T', 0x14, Ctrl)}, {key::CtrlT}},
    {"ctrl_u", {down('U', 0x15, Ctrl)}, {key::CtrlU}},
    {"ctrl_w", {down('W', 0x17, Ctrl)}, {key::CtrlW}},
    {"ctrl_y", {down('Y', 0x19, ks::RightCtrl)}, {key::CtrlY}},
    {"ctrl_shift_y", {down('Y', 0x19, Ctrl | Shift)}, {key::CtrlY}},
    {"ctrl_digit_has_no_key", {down('1', 0, Ctrl)}, {}},
    // Alt with a letter: the Alt codes; with anything else no key.
    {"alt_c", {down('C', 'c', Alt)}, {key::AltC}},
    {"alt_x", {down('X', 'x', Alt)}, {key::AltX}},
    {"alt_shift_q", {down('Q', 'Q', Alt | Shift)}, {key::AltQ}},
    {"right_alt_m", {down('M', 'm', ks::RightAlt)}, {key::AltM}},
    {"alt_digit_has_no_key", {down('5', '5', Alt)}, {}},
    // Typed characters, through code page 437.
    {"letter", {down('A', 'a')}, {'a'}},
    {"shifted_letter", {down('A', 'A', Shift)}, {'A'}},
    {"caps_letter", {down('A', 'A', ks::CapsLock)}, {'A'}},
    {"digit", {down('7', '7')}, {'7'}},
    {"space", {down(0x20, ' ')}, {key::Space}},
    {"punctuation", {down(0xBE, '.')}, {'.'}},
    {"keypad_digit_with_numlock", {down(0x61, '1', ks::NumLock)}, {'1'}},
    {"e_acute", {down(0xDE, u'é')}, {0x82}},
    {"c_cedilla", {down(0xBA, u'ç')}, {0x87}},
    {"a_tilde_has_no_byte", {down('A', u'ã')}, {key::typed_char(U'ã')}},
    {"euro_has_no_byte", {down('E', u'€', AltGr)}, {key::typed_char(U'€')}},
    {"alt_gr_at_sign", {down('Q', '@', AltGr)}, {'@'}},
    // AltGr (Left Ctrl with Right Alt) that types nothing on the layout
    // gives no key, never Alt+C (the cancel); with a movement key it is
    // that key without Ctrl, on the cursor block and the keypad alike.
    {"alt_gr_c_without_character_is_no_key",
     {down(0x11, 0, Ctrl), down(0x12, 0, AltGr | Enh), down('C', 0, AltGr), up('C', 0, AltGr),
      up(0x12, 0, Ctrl | Enh), up(0x11, 0, 0)},
     {}},
    {"alt_gr_right_is_right", {down(0x27, 0, AltGr | Enh)}, {key::Right}},
    {"alt_gr_home_is_home", {down(0x24, 0, AltGr | Enh)}, {key::Home}},
    {"alt_gr_keypad_pgdn_is_pgdn", {down(0x22, 0, AltGr)}, {key::PgDn}},
    {"alt_gr_backspace_is_backspace", {down(0x08, 0x08, AltGr)}, {key::Backspace}},
    {"alt_gr_with_right_ctrl_is_ctrl_left",
     {down(0x25, 0, AltGr | ks::RightCtrl | Enh)},
     {key::CtrlLeft}},
    // Right Alt where the layout has no AltGr comes without Ctrl: Alt.
    {"right_alt_c_without_alt_gr_is_alt_c", {down('C', 'c', ks::RightAlt)}, {key::AltC}},
    // Both left keys are Ctrl and Alt held by the operator: Alt+letter
    // where no character came, the character the layout typed where one did.
    {"left_ctrl_left_alt_c_is_alt_c", {down('C', 0, Ctrl | Alt)}, {key::AltC}},
    {"left_ctrl_left_alt_q_types_at_sign", {down('Q', '@', Ctrl | Alt)}, {'@'}},
    {"character_of_no_key", {down(0, u'ñ')}, {0xA4}},
    {"surrogate_pair_untypeable_once", {down(0, 0xD83D), down(0, 0xDE00)}, {key::Untypeable}},
    {"control_glyph_typed_char", {down(0, u'☺')}, {key::typed_char(U'☺')}},
    {"alt_numpad_character_on_alt_release",
     {down(0x12, 0, Alt), down(0x62, 0, Alt | ks::NumLock), up(0x62, 0, Alt | ks::NumLock),
      down(0x63, 0, Alt | ks::NumLock), up(0x63, 0, Alt | ks::NumLock), up(0x12, u'é')},
     {0x82}},
    {"alt_numpad_digits_with_numlock_off_are_no_keys",
     {down(0x12, 0, Alt), down(0x22, 0, Alt), up(0x22, 0, Alt), down(0x23, 0, Alt),
      up(0x23, 0, Alt), down(0x2D, 0, Alt), up(0x2D, 0, Alt), up(0x12, u'é')},
     {0x82}},
    // Events that give nothing, and held keys.
    {"key_up_ignored", {up('A', 'a'), up(0x28, 0, Enh), up(0x0D, 0x0D)}, {}},
    {"shift_alone", {down(0x10, 0, Shift)}, {}},
    {"ctrl_alone", {down(0x11, 0, Ctrl)}, {}},
    {"ctrl_break_event_counted_by_handler", {down(0x03, 0x03, Ctrl)}, {}},
    {"held_down_repeats", {down(0x28, 0, Enh, 3)}, {key::Down, key::Down, key::Down}},
    {"held_letter_repeats", {down('X', 'x', 0, 2)}, {'x', 'x'}},
    {"repeat_count_zero_is_once", {down(0x0D, 0x0D, 0, 0)}, {key::Enter}},
    {"held_key_as_events", {down('B', 'b'), down('B', 'b'), up('B', 'b')}, {'b', 'b'}},
};

// Makes one test of each row, so a failing key does not hide the results of the others.
INSTANTIATE_TEST_SUITE_P(Table, ConsoleKeys, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) {
                             // GoogleTest takes letters, digits and underscores here and needs
                             // each name to be unique, so a new row must have a name of that form
                             // which no other row uses.
                             return std::string(p.param.name);
                         });

} // namespace
