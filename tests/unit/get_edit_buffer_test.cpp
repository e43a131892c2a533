// The edit buffer as a table: a starting value and the keys typed give the
// text the field shows, the cursor position, how the edit stands (going on,
// accepted and where to, cancelled) and the value it stands for.
#include "get/edit_buffer.hpp"
#include "term/keys.hpp"
#include "text/dates.hpp"

#include "support/case_names.hpp"
#include "support/key_script.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using rt::Number;
using rt::Value;
using rt::get::EditBuffer;
using rt::get::EditOptions;
using rt::get::Exit;
using rt::get::Step;
namespace key = rt::key;
using testing_support::typed;
using testing_support::operator+;

// The picture handed to every start() call here, for numbers, texts and logicals too. It has a
// four-digit year, so a date field is ten positions wide, with separators at positions 2 and 5.
constexpr const char* kCentury = "MM/DD/YYYY";

// One row of the tables below. The member order is the order of the braces in each row, so a new
// member belongs at the end with a default, as options has, or the existing rows stop matching.
struct Case {
    const char* name;
    // Gives the field its kind and its width as well as its first text: Value("ab") makes two
    // positions, n5 makes five.
    Value start;
    // Codes are int so that characters and special keys fit in one list, including -1 and
    // characters above 127 such as 0x87. An empty list checks the field as it is first shown.
    std::vector<int> keys;
    const char* text; // shown after the keys
    // Counted from 0. It stays on the last position when the field is full: "12345" typed into
    // five positions leaves 4, not 5.
    std::size_t cursor;
    Step step; // after the last key
    // Compared only when step is Accepted; in the other rows None is a filler.
    Exit exit;
    std::optional<Value> value; // nothing: no value (a date that does not exist)
    // Last and defaulted, so that only rows needing another mode name it. The defaults overwrite,
    // end the edit when the last position is filled and let Esc cancel, as the rows without
    // options show.
    EditOptions options{};
};

// GoogleTest prints a parameter through this operator, so a failure shows the case name instead of
// the raw bytes. It has to stay in the namespace of Case to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& o, const Case& c) { return o << c.name; }

// Width 5 and no decimals: 123 is shown as "  123", with its digits at positions 2 to 4.
Value n5(std::int64_t v) { return Value(Number::integer(v, 5)); }
// Width 9 counts the point and both decimals: 1.5 is shown as "     1.50", with the integer part
// at positions 0 to 5, the point at 6 and the decimals at 7 and 8.
Value n92(double v) { return Value(Number::real(v, 9, 2)); }
Value day(int y, int m, int d) { return Value(rt::date_of(y, m, d)); }

// Turns a value into text so that one string comparison covers type and content, and a failure
// shows both sides readably. Types without a case of their own give just their letter, so two
// different values of such a type would compare equal.
std::string describe(const Value& v) {
    switch (v.type_letter()) {
    // Width and decimals are part of the text, so an edit that returns the right number in another
    // format fails: 1.5 must come back as 9 wide with 2 decimals.
    case 'N': {
        const Number& n = v.number();
        return "N " + std::to_string(n.as_double()) + " width " + std::to_string(n.width()) +
               " decimals " + std::to_string(n.decimals());
    }
    // The quotes make trailing blanks visible; they count, since a text value keeps the full width
    // of its field.
    case 'C': return "C '" + v.string() + "'";
    case 'D': return "D " + rt::DTOS(v.date());
    case 'L': return v.logical() ? "L true" : "L false";
    default: return std::string(1, v.type_letter());
    }
}

class EditBufferKeys : public ::testing::TestWithParam<Case> {};

// Feeds the keys of one row to a fresh buffer, then checks text, cursor, step and value together.
// A row thus pins the whole state after its last key, not just the effect it is named for.
TEST_P(EditBufferKeys, TextCursorEndingAndValue) {
    const Case& c = GetParam();
    auto b = EditBuffer::start(c.start, kCentury, c.options);
    ASSERT_TRUE(b);
    // Stands for the step when the row has no keys, so such rows expect More.
    Step step = Step::More;
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
        // Every key but the last must leave the edit open. A row with keys after an accepted or
        // cancelled step stops here instead of passing on whatever the buffer does with late keys.
        ASSERT_EQ(step, Step::More) << "the edit ended before key " << i;
        step = b->feed(c.keys[i]);
    }
    EXPECT_EQ(b->text(), c.text);
    EXPECT_EQ(b->cursor(), c.cursor);
    EXPECT_EQ(step, c.step);
    if (step == Step::Accepted) { EXPECT_EQ(b->exit(), c.exit); }
    // Asked for whatever the step is: an open edit already has the value of its present text, and
    // a cancelled one has the starting value again.
    auto v = b->value();
    // ASSERT rather than EXPECT, because the next line dereferences c.value whenever v is set.
    ASSERT_EQ(v.has_value(), c.value.has_value());
    if (v) { EXPECT_EQ(describe(*v), describe(*c.value)); }
}

const Step More = Step::More, Accepted = Step::Accepted, Cancelled = Step::Cancelled;
const Exit None = Exit::None;
// The first flag starts the edit in insert mode: "X" typed at the start of "ab  " gives "Xab "
// where overwriting would give "Xb  ".
const EditOptions kInsert{true, false, true, 1900};
// The second flag keeps the edit open after the last position is filled: "xyz" in three positions
// gives More instead of Accepted.
const EditOptions kConfirm{false, true, true, 1900};
// The third flag is what lets Esc cancel; with it off the key changes nothing and the typed text
// stays.
const EditOptions kNoEscape{false, false, false, 1900};

// The first accepted character clears the field, unless a cursor move came before it. Refused keys
// leave that clear pending, and Ctrl-U sets it again. With decimals, point or comma right-aligns
// the integer part and jumps behind the point: "12.5" gives "    12", the point, then 5 at
// position 7, cursor at 8. Deleting closes up the integer part only, so "    12.50" without its 1
// becomes "    2 .50", still read as 2.5. End on a full field rests on the last digit, so
// Backspace in "  123" takes the 2.
INSTANTIATE_TEST_SUITE_P(
    Numbers, EditBufferKeys,
    ::testing::Values(
        Case{"shown_right_aligned", n5(123), {}, "  123", 0, More, None, n5(123)},
        Case{"first_key_clears_the_field", n5(123), typed("7"), "7    ", 1, More, None, n5(7)},
        Case{"enter_stores_the_typed_value", n5(123), typed("7") + std::vector{key::Enter}, "7    ",
             1, Accepted, Exit::Enter, n5(7)},
        Case{"no_clear_after_a_move", n5(123), std::vector{key::Right, key::Right} + typed("9"),
             "  923", 3, More, None, n5(923)},
        Case{"a_refused_key_keeps_the_clear", n5(123), typed("a7"), "7    ", 1, More, None, n5(7)},
        Case{"filling_the_field_ends_the_edit", n5(123), typed("12345"), "12345", 4, Accepted,
             Exit::Enter, n5(12345)},
        Case{"minus_makes_it_negative", n5(123), typed("-5"), "-5   ", 2, More, None, n5(-5)},
        Case{"minus_after_the_digits", n5(123), typed("5-"), "5-   ", 2, More, None, n5(-5)},
        Case{"point_jumps_to_the_decimals", n92(1.5), typed("12.5"), "    12.5 ", 8, More, None,
             n92(12.5)},
        Case{"comma_jumps_too", n92(1.5), typed("3,25"), "     3.25", 8, Accepted, Exit::Enter,
             n92(3.25)},
        Case{"point_first_clears_the_integer_part", n92(1.5), typed(".7"), "      .7 ", 8, More,
             None, n92(0.7)},
        Case{"point_after_a_move_keeps_the_integer_part", n92(1.5),
             std::vector{key::Right, key::Right, key::Right, key::Right, key::Right} + typed("."),
             "     1.50", 7, More, None, n92(1.5)},
        Case{"no_point_in_a_whole_number", n5(123), typed(".4"), "4    ", 1, More, None, n5(4)},
        Case{"unchanged_keeps_the_value_itself",
             n92(1.5),
             {key::Enter},
             "     1.50",
             0,
             Accepted,
             Exit::Enter,
             n92(1.5)},
        Case{"ctrl_u_restores_and_clears_again", n5(123),
             typed("79") + std::vector{key::CtrlU} + typed("8"), "8    ", 1, More, None, n5(8)},
        Case{"backspace", n5(123), std::vector{key::End, key::Backspace}, "  13 ", 3, More, None,
             n5(13)},
        Case{"del_closes_up_the_integer_part", n5(12345), std::vector{key::Right, key::Del},
             "1345 ", 1, More, None, n5(1345)},
        Case{"del_keeps_the_point_in_place", n92(12.5),
             std::vector{key::Right, key::Right, key::Right, key::Right, key::Del}, "    2 .50", 4,
             More, None, n92(2.5)},
        Case{"esc_restores", n5(123), typed("7") + std::vector{key::Esc}, "  123", 0, Cancelled,
             None, n5(123)}),
    testing_support::PrintedName());

const Value kText = Value("one two three  "); // 15 positions

// Unlike numbers, a text is not cleared by the first key. The width never changes: deleting brings
// in blanks at the end, and inserting uses up trailing blanks, so "XY" fits into kText exactly
// while "abc" refuses an insert. The words of kText start at 0, 4 and 8. Ctrl-Right goes 4, 8 and
// then stays; End stops at 13, behind the last character; Ctrl-Left goes back to 8, then 4.
// Ctrl-Backspace at 8 removes "two " and leaves the cursor at 4.
INSTANTIATE_TEST_SUITE_P(
    Texts, EditBufferKeys,
    ::testing::Values(
        Case{"overwrite", kText, typed("XY"), "XYe two three  ", 2, More, None,
             Value("XYe two three  ")},
        Case{"insert", kText, std::vector{key::Ins} + typed("XY"), "XYone two three", 2, More, None,
             Value("XYone two three")},
        Case{"insert_refused_when_it_would_push_text_out", Value("abc"),
             std::vector{key::Ins} + typed("X"), "abc", 0, More, None, Value("abc")},
        Case{"insert_set_at_the_start", Value("ab  "), typed("X"), "Xab ", 1, More, None,
             Value("Xab "), kInsert},
        Case{"del", kText, {key::Del}, "ne two three   ", 0, More, None, Value("ne two three   ")},
        Case{"backspace",
             kText,
             {key::Right, key::Right, key::Backspace},
             "oe two three   ",
             1,
             More,
             None,
             Value("oe two three   ")},
        Case{"backspace_at_the_first_position",
             kText,
             {key::Backspace},
             "one two three  ",
             0,
             More,
             None,
             kText},
        Case{"ctrl_t_deletes_the_word_right",
             kText,
             {key::CtrlT},
             "two three      ",
             0,
             More,
             None,
             Value("two three      ")},
        Case{"ctrl_y_deletes_to_the_end",
             kText,
             {key::CtrlRight, key::CtrlY},
             "one            ",
             4,
             More,
             None,
             Value("one            ")},
        Case{"ctrl_backspace_deletes_the_word_left",
             kText,
             {key::CtrlRight, key::CtrlRight, key::CtrlBackspace},
             "one three      ",
             4,
             More,
             None,
             Value("one three      ")},
        Case{"ctrl_u_restores", kText, std::vector{key::End} + typed("x") + std::vector{key::CtrlU},
             "one two three  ", 0, More, None, kText},
        Case{"end_goes_past_the_last_character",
             kText,
             {key::End},
             "one two three  ",
             13,
             More,
             None,
             kText},
        Case{"ctrl_left_to_the_word_start",
             kText,
             {key::End, key::CtrlLeft},
             "one two three  ",
             8,
             More,
             None,
             kText},
        Case{"ctrl_left_twice",
             kText,
             {key::End, key::CtrlLeft, key::CtrlLeft},
             "one two three  ",
             4,
             More,
             None,
             kText},
        Case{"left_and_home",
             kText,
             {key::End, key::Left, key::Left, key::Home, key::Right},
             "one two three  ",
             1,
             More,
             None,
             kText},
        Case{"ctrl_right_past_the_last_word_stays",
             kText,
             {key::CtrlRight, key::CtrlRight, key::CtrlRight},
             "one two three  ",
             8,
             More,
             None,
             kText},
        Case{"left_at_the_first_position_stays",
             kText,
             {key::Left},
             "one two three  ",
             0,
             More,
             None,
             kText},
        Case{"right_at_the_last_position_stays",
             Value("ab"),
             {key::Right, key::Right},
             "ab",
             1,
             More,
             None,
             Value("ab")},
        Case{"typing_into_the_last_position_ends", Value("abc"), typed("xyz"), "xyz", 2, Accepted,
             Exit::Enter, Value("xyz")},
        Case{"confirm_keeps_the_edit_open", Value("abc"), typed("xyz"), "xyz", 2, More, None,
             Value("xyz"), kConfirm},
        Case{"any_character", Value("  "), std::vector{0x87}, "\x87 ", 1, More, None,
             Value("\x87 ")},
        Case{"control_keys_are_no_characters",
             Value("ab"),
             {key::CtrlQ, 28, -1, key::AltC},
             "ab",
             0,
             More,
             None,
             Value("ab")}),
    testing_support::PrintedName());

// Each leaving key follows a typed "x", so the rows show that the change is stored on the way out
// and the cursor stays at 1. The exit tells the caller where to go next: Write, Up, Down or Top.
INSTANTIATE_TEST_SUITE_P(
    Endings, EditBufferKeys,
    ::testing::Values(Case{"pgup", Value("ab"), typed("x") + std::vector{key::PgUp}, "xb", 1,
                           Accepted, Exit::Write, Value("xb")},
                      Case{"pgdn_and_ctrl_c", Value("ab"), typed("x") + std::vector{key::PgDn},
                           "xb", 1, Accepted, Exit::Write, Value("xb")},
                      Case{"ctrl_w_and_ctrl_end", Value("ab"), typed("x") + std::vector{key::CtrlW},
                           "xb", 1, Accepted, Exit::Write, Value("xb")},
                      Case{"up_stores_and_leaves", Value("ab"), typed("x") + std::vector{key::Up},
                           "xb", 1, Accepted, Exit::Up, Value("xb")},
                      Case{"shift_tab", Value("ab"), typed("x") + std::vector{key::ShiftTab}, "xb",
                           1, Accepted, Exit::Up, Value("xb")},
                      Case{"down", Value("ab"), typed("x") + std::vector{key::Down}, "xb", 1,
                           Accepted, Exit::Down, Value("xb")},
                      Case{"tab", Value("ab"), typed("x") + std::vector{key::Tab}, "xb", 1,
                           Accepted, Exit::Down, Value("xb")},
                      Case{"ctrl_home", Value("ab"), typed("x") + std::vector{key::CtrlHome}, "xb",
                           1, Accepted, Exit::Top, Value("xb")},
                      Case{"esc_is_ignored_with_escape_off", Value("ab"),
                           typed("x") + std::vector{key::Esc}, "xb", 1, More, None, Value("xb"),
                           kNoEscape}),
    testing_support::PrintedName());

// Typing overwrites digits without clearing, and the cursor skips separators: "1231" leaves the
// year 2024 and the cursor at 6. A date is checked when a key would accept it, whether Enter,
// Down, PgDn or the last digit. If it does not exist, the step stays More, the text stays and the
// cursor goes to 0, so "0229" can be typed over "0230" at once. All blank counts as the blank
// date, but half blank, as in "12/  /    ", is refused. A year typed as "  99" is read as 1999.
INSTANTIATE_TEST_SUITE_P(
    Dates, EditBufferKeys,
    ::testing::Values(
        Case{"shown_month_day_year",
             day(2024, 3, 14),
             {},
             "03/14/2024",
             0,
             More,
             None,
             day(2024, 3, 14)},
        Case{"digits_step_over_the_separators", day(2024, 3, 14), typed("1231"), "12/31/2024", 6,
             More, None, day(2024, 12, 31)},
        Case{"filled_ends_the_edit", day(2024, 3, 14), typed("12312025"), "12/31/2025", 9, Accepted,
             Exit::Enter, day(2025, 12, 31)},
        Case{"digits_only", day(2024, 3, 14), typed("a/ -1"), "13/14/2024", 1, More, None,
             std::nullopt},
        Case{"impossible_date_keeps_the_cursor_home", day(2024, 3, 14),
             typed("0230") + std::vector{key::Enter}, "02/30/2024", 0, More, None, std::nullopt},
        Case{"impossible_date_typed_to_the_end", day(2024, 3, 14), typed("02312023"), "02/31/2023",
             0, More, None, std::nullopt},
        Case{"impossible_date_keeps_re_entering_keys_too", day(2024, 3, 14),
             typed("0230") + std::vector{key::Down, key::PgDn}, "02/30/2024", 0, More, None,
             std::nullopt},
        Case{"impossible_date_corrected", day(2024, 3, 14),
             typed("0230") + std::vector{key::Enter} + typed("0229") + std::vector{key::Enter},
             "02/29/2024", 6, Accepted, Exit::Enter, day(2024, 2, 29)},
        Case{"impossible_date_left_with_esc", day(2024, 3, 14),
             typed("0230") + std::vector{key::Enter, key::Esc}, "03/14/2024", 0, Cancelled, None,
             day(2024, 3, 14)},
        Case{"blank_date_accepted",
             Value(rt::Date{}),
             {key::Enter},
             "  /  /    ",
             0,
             Accepted,
             Exit::Enter,
             Value(rt::Date{})},
        Case{"blank_date_typed", Value(rt::Date{}), typed("07041999"), "07/04/1999", 9, Accepted,
             Exit::Enter, day(1999, 7, 4)},
        Case{"two_digit_year_in_the_epoch", Value(rt::Date{}),
             typed("0704") + std::vector{key::Right, key::Right} + typed("99"), "07/04/  99", 9,
             Accepted, Exit::Enter, day(1999, 7, 4)},
        Case{"half_typed_blank_date_is_refused", Value(rt::Date{}),
             typed("12") + std::vector{key::Enter}, "12/  /    ", 0, More, None, std::nullopt},
        Case{"date_emptied_is_the_blank_date", day(2024, 3, 14),
             std::vector{key::CtrlY, key::Enter}, "  /  /    ", 0, Accepted, Exit::Enter,
             Value(rt::Date{})}),
    testing_support::PrintedName());

// The field has one position, so any accepted letter fills it and ends the edit. Letters are shown
// in upper case as typed, so Y stays Y although the value is true; the starting value is shown as
// T or F. Refused keys, the blank among them, leave the edit open.
INSTANTIATE_TEST_SUITE_P(
    Logicals, EditBufferKeys,
    ::testing::Values(
        Case{"shown_as_t_or_f", Value(false), {}, "F", 0, More, None, Value(false)},
        Case{"y_is_true_and_ends_the_edit", Value(false), typed("y"), "Y", 0, Accepted, Exit::Enter,
             Value(true)},
        Case{"t_is_true", Value(false), typed("t"), "T", 0, Accepted, Exit::Enter, Value(true)},
        Case{"n_is_false", Value(true), typed("N"), "N", 0, Accepted, Exit::Enter, Value(false)},
        Case{"other_letters_refused", Value(true), typed("x1 "), "T", 0, More, None, Value(true)}),
    testing_support::PrintedName());

// Ins toggles and the mode lasts until the next Ins; the default options start with overwriting.
TEST(EditBuffer, InsKeepsTheModeItSwitchedTo) {
    auto b = EditBuffer::start(Value("ab"), kCentury, {});
    EXPECT_FALSE(b->insert());
    b->feed(key::Ins);
    EXPECT_TRUE(b->insert());
    b->feed(key::Ins);
    EXPECT_FALSE(b->insert());
}

// The flag belongs to the last key, not to the text. The four digits already make 02/30/2024, yet
// nothing is refused until Enter asks to accept it.
TEST(EditBuffer, RefusedDateIsToldForTheKeyThatAskedOnly) {
    auto b = EditBuffer::start(Value(rt::date_of(2024, 3, 14)), kCentury, {});
    for (int k : typed("0230")) b->feed(k);
    EXPECT_FALSE(b->refused_date());
    b->feed(key::Enter);
    EXPECT_TRUE(b->refused_date());
    // The refusal put the cursor on position 0, so this writes 0 over 0. The date is as impossible
    // as before, but the flag is down again because this key did not ask to accept it.
    b->feed('0');
    EXPECT_FALSE(b->refused_date());
}

// start() gives nothing for values that have no field form, so a caller has to test the result
// before using it.
TEST(EditBuffer, NoEditFieldForNilOrArrays) {
    EXPECT_FALSE(EditBuffer::start(Value(), kCentury, {}));
    EXPECT_FALSE(EditBuffer::start(Value::make_array(), kCentury, {}));
}

} // namespace
