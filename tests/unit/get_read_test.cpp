// The edit field and the modal read on a headless terminal: where the field
// stands and in which colours, the cursor while the read waits and after it,
// what reaches the variable (a memory variable or a table field) for each
// way the read ends, the keys that come back to the same field, insert mode
// kept in the settings, the scoreboard, and the arguments refused.
#include "dbf_fixture.hpp"

#include "get/get.hpp"
#include "support/headless_driver.hpp"
#include "term/keyboard.hpp"
#include "term/keys.hpp"
#include "term/output.hpp"
#include "term/terminal.hpp"
#include "text/cp437.hpp"
#include "text/dates.hpp"
#include "vm/array_functions.hpp"

#include <optional>

#include <gtest/gtest.h>

namespace {

using rt::Number;
using rt::Value;
namespace key = rt::key;

// These must match the second and fifth pairs of the colour string that Console sets; change one
// and the other has to follow.
constexpr rt::Attr kEnhanced = rt::attr_of(15, 3), kUnselected = rt::attr_of(15, 2);
// Clear of row 0 from column 60 on, where the scoreboard tests look for their messages.
constexpr int kRow = 7, kCol = 20;

// Turns the cells back into code page 437 bytes so that they compare with plain literals. A
// character without such a byte becomes '?', which makes the comparison fail visibly instead of
// throwing.
std::string cells(const rt::Screen& s, int row, int col, int n) {
    std::string out;
    for (int c = col; c < col + n; ++c)
        out += static_cast<char>(rt::cp437::from_unicode(s.at(row, c).ch).value_or('?'));
    return out;
}

bool all_in(const rt::Screen& s, int row, int col, int n, rt::Attr a) {
    for (int c = col; c < col + n; ++c)
        if (s.at(row, c).attr != a) return false;
    return true;
}

// A fresh terminal with the callback's colours and the cursor hidden, as
// the browse leaves it when the cell edit begins.
struct Console {
    // `term` is complete before the body runs, so the colour and cursor calls act on this new
    // terminal.
    explicit Console(rt::Vm& vm) : term{driver, vm} {
        rt::SETCOLOR("0/7,15/3,,,15/2");
        // Hidden on purpose: a read that puts the cursor back as it found it must end with
        // CursorShape::None.
        rt::SETCURSOR(0);
    }
    // Has to stay declared before `term`, which is constructed from it and is destroyed first.
    rt::HeadlessDriver driver;
    rt::Terminal term;
};

// A test puts fields in `list` with field_on, queues its keys, and then calls read, which runs to
// its end on those keys. Afterwards waits() tells what was on screen during the read, screen()
// what is there now, and var() what was stored.
class Read : public ::testing::Test {
  protected:
    Read() { fresh(); }

    // A new terminal and an empty list, for the next case of a table.
    void fresh() {
        // The old terminal goes before the new one is built. `env` is left alone, so variables and
        // settings outlive this call: a case that depends on a setting must set it again.
        console.reset();
        console.emplace(env.vm);
        list = Value::make_array();
    }
    // A field bound to `name` (given the value `v` first) at (kRow, kCol),
    // shown at once, as the cell edit makes it.
    Value field_on(const Value& v, std::string_view name = "M_GET", int row = kRow) {
        env.vm.assign(name, v);
        // GET is given no position; the field lands where SETPOS left the cursor.
        rt::SETPOS(row, kCol);
        Value g = rt::GET(Value(), name, Value(), Value(), Value());
        rt::AADD(list, g);
        rt::send(g, "DISPLAY");
        return g;
    }
    void keys(std::initializer_list<int> each) { console->driver.keys(each); }
    void keys(const std::vector<int>& each) {
        for (int k : each) console->driver.keys({k});
    }
    bool read() { return rt::READMODAL(list); }
    // memvar gives a null pointer for a name that has no variable, so call this only for names
    // already assigned.
    Value var(std::string_view name = "M_GET") { return *env.vm.memvar(name); }
    // Entry i is the screen as the read waited for key i, counted from 0, so it shows the effect
    // of the keys before it. What the last key did is seen only in screen().
    const std::vector<rt::Screen>& waits() const { return console->driver.snapshots(); }
    const rt::Screen& screen() { return console->term.screen(); }

    // Member order matters: the frame guard and the console are built on env.vm, so `env` must
    // come first and be destroyed last.
    dbf_test::Env env;
    rt::Vm::FrameGuard routine{env.vm, "MAIN"}; // the routine that owns the variables
    std::optional<Console> console;
    Value list;
};

TEST_F(Read, ColoursAndCursorBeforeDuringAndAfter) {
    field_on(Value(Number::integer(123, 5)));
    EXPECT_EQ(cells(screen(), kRow, kCol, 5), "  123");
    EXPECT_TRUE(all_in(screen(), kRow, kCol, 5, kUnselected));

    keys({'7', key::Enter});
    EXPECT_TRUE(read());
    ASSERT_EQ(waits().size(), 2u);
    const rt::Screen& first = waits()[0];
    EXPECT_EQ(cells(first, kRow, kCol, 5), "  123");
    EXPECT_TRUE(all_in(first, kRow, kCol, 5, kEnhanced));
    EXPECT_EQ(first.cursor_row(), kRow);
    EXPECT_EQ(first.cursor_col(), kCol);
    EXPECT_EQ(first.cursor_shape(), rt::CursorShape::Normal);
    const rt::Screen& second = waits()[1];
    // The first digit typed at the start of a number clears the old one, so "  123" becomes "7
    // " and not "7 123".
    EXPECT_EQ(cells(second, kRow, kCol, 5), "7    ");
    EXPECT_EQ(second.cursor_col(), kCol + 1);

    EXPECT_EQ(cells(screen(), kRow, kCol, 5), "    7") << "the value shown again in its own form";
    EXPECT_TRUE(all_in(screen(), kRow, kCol, 5, kUnselected));
    EXPECT_EQ(screen().cursor_shape(), rt::CursorShape::None) << "hidden again, as it was found";
    EXPECT_EQ(var(), Value(Number::integer(7, 5)));
    EXPECT_EQ(var().number().width(), 5);
    EXPECT_EQ(rt::LASTKEY(), key::Enter);
}

TEST_F(Read, IntensityOffShowsTheFieldInTheStandardColour) {
    // Set before the field is made, because field_on displays it at once.
    env.vm.settings().set(rt::set::Intensity, Value(false));
    field_on(Value("ab"));
    EXPECT_TRUE(all_in(screen(), kRow, kCol, 2, rt::attr_of(0, 7)));
    keys({key::Enter});
    read();
    EXPECT_TRUE(all_in(waits()[0], kRow, kCol, 2, rt::attr_of(0, 7)));
}

// A single field three characters wide. 'x', 'y', 'z' fill it, and the third ends the read without
// ENTER, leaving 'z' as the last key. The result of the read tells whether something was stored,
// so it is false both for ENTER on unchanged text and for ESC.
TEST_F(Read, WaysOfEnding) {
    struct Case {
        const char* name;
        std::vector<int> keys; // each typed after a wait
        int lastkey;
        const char* stored; // M_GET afterwards
        bool updated;
    };
    const Case cases[] = {
        {"enter", {'x', key::Enter}, key::Enter, "xbc", true},
        {"enter_unchanged", {key::Enter}, key::Enter, "abc", false},
        {"typed_into_the_last_position", {'x', 'y', 'z'}, 'z', "xyz", true},
        {"pgup", {'x', key::PgUp}, key::PgUp, "xbc", true},
        {"pgdn", {'x', key::PgDn}, key::PgDn, "xbc", true},
        {"ctrl_w", {'x', key::CtrlW}, key::CtrlW, "xbc", true},
        {"esc", {'x', key::Esc}, key::Esc, "abc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        field_on(Value("abc"));
        keys(c.keys);
        EXPECT_EQ(read(), c.updated);
        EXPECT_EQ(var(), Value(c.stored));
        EXPECT_EQ(rt::LASTKEY(), c.lastkey);
        // The two counts guard opposite errors: a key left over means the read ended too early, a
        // wait too many means it wanted more than the case typed.
        EXPECT_EQ(console->driver.batches_left(), 0u) << "every key was taken, none more awaited";
        EXPECT_EQ(waits().size(), c.keys.size());
    }
}

TEST_F(Read, KeysThatComeBackToTheSameField) {
    for (int k : {key::Up, key::Down, key::Tab, key::ShiftTab, key::CtrlHome}) {
        SCOPED_TRACE(k);
        fresh();
        field_on(Value(Number::integer(123, 5)));
        // The third wait comes just after `k` and shows the field entered again; Right then moves
        // without editing, and ESC has nothing typed since to throw away.
        keys({'7', k, key::Right, key::Esc});
        EXPECT_TRUE(read()) << "the typed value was stored on the way";
        ASSERT_EQ(waits().size(), 4u);
        const rt::Screen& again = waits()[2];
        EXPECT_EQ(cells(again, kRow, kCol, 5), "    7") << "entered again on the stored value";
        EXPECT_EQ(again.cursor_col(), kCol) << "from its first position";
        EXPECT_TRUE(all_in(again, kRow, kCol, 5, kEnhanced));
        EXPECT_EQ(var(), Value(Number::integer(7, 5)))
            << "ESC goes back to the value of the last entry";
        EXPECT_EQ(rt::LASTKEY(), key::Esc);
    }
}

TEST_F(Read, InsertModeLastsForTheRestOfTheRun) {
    field_on(Value("ab  "));
    keys({key::Ins, 'X', key::Enter});
    read();
    // 'X' pushes the text right and the last blank falls off the end: the field keeps its four
    // positions.
    EXPECT_EQ(var(), Value("Xab "));
    EXPECT_EQ(waits()[0].cursor_shape(), rt::CursorShape::Normal);
    EXPECT_EQ(waits()[1].cursor_shape(), rt::CursorShape::Insert);
    EXPECT_TRUE(env.vm.settings().on(rt::set::Insert));

    fresh();
    field_on(Value("cd  "));
    // No Ins this time. Overwriting would give "Yd  ", so "Ycd " shows that the mode came from the
    // settings, which fresh() does not touch.
    keys({'Y', key::Enter});
    read();
    EXPECT_EQ(var(), Value("Ycd ")) << "the next read starts in insert mode";
    EXPECT_EQ(waits()[0].cursor_shape(), rt::CursorShape::Insert);
}

TEST_F(Read, ImpossibleDateStaysInTheField) {
    // Needed for the ten-character form that the widths and texts below count on.
    env.vm.settings().set_century(true);
    for (bool scoreboard : {false, true}) {
        SCOPED_TRACE(scoreboard ? "scoreboard on" : "scoreboard off");
        fresh();
        env.vm.settings().set(rt::set::Scoreboard, Value(scoreboard));
        field_on(Value(rt::date_of(2024, 3, 14)));
        EXPECT_EQ(cells(screen(), kRow, kCol, 10), "03/14/2024");
        keys({'0', '2', '3', '0', key::Enter, '0', key::Esc});
        EXPECT_FALSE(read());
        ASSERT_EQ(waits().size(), 7u);
        // Keys 0 to 3 type 0230, stepping over the slash, and key 4 is the ENTER that is refused,
        // so wait 5 is the first to show the message.
        const rt::Screen& refused = waits()[5];
        EXPECT_EQ(cells(refused, kRow, kCol, 10), "02/30/2024");
        EXPECT_EQ(refused.cursor_col(), kCol) << "back on the first position";
        EXPECT_EQ(cells(refused, 0, 60, 12), scoreboard ? "Invalid date" : std::string(12, ' '));
        EXPECT_EQ(cells(waits()[6], 0, 60, 12), std::string(12, ' '))
            << "the message goes with the next key";
        EXPECT_EQ(var(), Value(rt::date_of(2024, 3, 14)));
    }
}

TEST_F(Read, ScoreboardShowsInsertMode) {
    field_on(Value("ab"));
    // Ins twice leaves insert mode off again. The second half relies on that: its single Ins must
    // turn the mode on, or the blank top row would prove nothing.
    keys({key::Ins, key::Ins, key::Enter});
    read();
    EXPECT_EQ(cells(waits()[0], 0, 60, 3), "   ");
    EXPECT_EQ(cells(waits()[1], 0, 60, 3), "Ins");
    EXPECT_EQ(cells(waits()[2], 0, 60, 3), "   ");

    fresh();
    env.vm.settings().set(rt::set::Scoreboard, Value(false));
    field_on(Value("ab"));
    keys({key::Ins, key::Enter});
    read();
    EXPECT_EQ(cells(waits()[1], 0, 60, 3), "   ")
        << "nothing on the top row with the scoreboard off";
}

// Both fields are two characters wide, so a second 'x' fills the first and moves on to the other
// without ENTER. A field's text is stored as the read leaves it, which is why ESC on the second
// undoes only the second.
TEST_F(Read, SeveralFields) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        const char* first;
        const char* second;
        bool exit_setting;
    };
    const Case cases[] = {
        {"enter_goes_on_and_ends_after_the_last",
         {'x', key::Enter, 'y', key::Enter},
         "xa",
         "yb",
         false},
        {"typing_out_of_the_first_goes_to_the_second",
         {'x', 'x', 'y', key::Enter},
         "xx",
         "yb",
         false},
        {"up_on_the_first_stays", {key::Up, 'x', key::Enter, key::Enter}, "xa", "bb", false},
        {"down_on_the_last_stays", {key::Down, key::Down, 'y', key::PgDn}, "aa", "yb", false},
        {"down_and_up", {key::Down, key::Up, 'x', key::CtrlW}, "xa", "bb", false},
        {"ctrl_home_goes_to_the_first",
         {key::Down, 'y', key::CtrlHome, 'x', key::PgUp},
         "xa",
         "yb",
         false},
        {"exit_on_lets_up_leave_the_first", {'x', key::Up}, "xa", "bb", true},
        {"exit_on_lets_down_leave_the_last", {key::Down, 'y', key::Down}, "aa", "yb", true},
        {"esc_on_the_second_keeps_what_the_first_stored",
         {'x', key::Enter, 'y', key::Esc},
         "xa",
         "bb",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // Set for each case, since the setting would otherwise carry over from the case before.
        env.vm.settings().set(rt::set::Exit, Value(c.exit_setting));
        field_on(Value("aa"), "M_ONE", kRow);
        field_on(Value("bb"), "M_TWO", kRow + 1);
        keys(c.keys);
        read();
        EXPECT_EQ(var("M_ONE"), Value(c.first));
        EXPECT_EQ(var("M_TWO"), Value(c.second));
        EXPECT_EQ(console->driver.batches_left(), 0u);
        EXPECT_EQ(waits().size(), c.keys.size()) << "the read ended on the last key";
    }
}

TEST_F(Read, BoundToATableField) {
    tools::TableWriter t({{"COD", 'N', 5, 0}, {"NOME", 'C', 4, 0}});
    t.add({123LL, std::string("abcd")});
    env.write_table(t);
    ASSERT_TRUE(env.open());
    rt::SETPOS(kRow, kCol);
    // Made here and not through field_on, which would first assign a memory variable of that name.
    // The name is in lower case while the field is COD, so this also covers finding it regardless
    // of case.
    Value g = rt::GET(Value(), "cod", Value(), Value(), Value());
    rt::AADD(list, g);
    rt::send(g, "DISPLAY");
    EXPECT_EQ(cells(screen(), kRow, kCol, 5), "  123");
    keys({'4', '2', key::Enter});
    EXPECT_TRUE(read());
    EXPECT_EQ(rt::field_get("COD"), Value(Number::integer(42, 5)));
    EXPECT_EQ(env.vm.memvar("COD"), nullptr) << "no memory variable made on the way";
}

TEST_F(Read, ArgumentsThisEditSystemRefuses) {
    env.vm.assign("M_GET", Value("ab"));
    EXPECT_TRUE(rt::GET(Value(), "M_GET", Value("@!"), Value(), Value()).is_nil());
    ASSERT_EQ(env.errors.size(), 1u);
    EXPECT_EQ(env.errors[0].text(), "Error BASE/1125  Argument error: __GET");

    // The refused GET added nothing to `list`. This call and the read of a list holding a plain
    // number add one error each, making three.
    EXPECT_FALSE(rt::READMODAL(Value("not a list")));
    rt::AADD(list, Value::of(1));
    EXPECT_FALSE(read());
    EXPECT_EQ(env.errors.size(), 3u);
    EXPECT_TRUE(waits().empty()) << "nothing to edit, no key awaited";
}

TEST_F(Read, ValueWithoutAnEditField) {
    field_on(Value::make_array());
    EXPECT_FALSE(read());
    // One error in all for making, showing and reading the field, and it names the variable, where
    // a refused argument names __GET.
    ASSERT_EQ(env.errors.size(), 1u);
    EXPECT_EQ(env.errors[0].text(), "Error BASE/1125  Argument error: M_GET");
    EXPECT_TRUE(waits().empty());
}

TEST_F(Read, UnknownMessage) {
    Value g = field_on(Value("ab"));
    EXPECT_TRUE(rt::send(g, "FROBNICATE").is_nil());
    // The count also covers the DISPLAY that field_on sent, which must have raised nothing.
    ASSERT_EQ(env.errors.size(), 1u);
    EXPECT_EQ(env.errors[0].text(), "Error BASE/1004  No exported method: FROBNICATE");
}

} // namespace
