// The contract between the browse and its user function, watched from a
// user function of the test's own: when it is called and in which mode,
// with what arguments, where the cursor stands and how the current cell
// looks at the call, what each answer does, and how the browse starts and
// ends. A small start procedure of the test opens the item table and calls
// DBEDIT over it with the program's own grid description.
#include "browse_screens.hpp"

#include "colors.hpp"
#include "grid_description.hpp"

#include "browse/dbedit.hpp"
#include "dbf/workarea.hpp"
#include "host/runtime.hpp"
#include "term/keyboard.hpp"
#include "term/keys.hpp"
#include "term/output.hpp"
#include "term/terminal.hpp"
#include "vm/set_functions.hpp"

#include <functional>
#include <optional>
#include <tuple>

namespace {

using namespace browse_screens;
using testing_support::Item;
namespace key = rt::key;

struct Call {
    int mode = -1;
    int column = -1;
    std::size_t argc = 0;
    int lastkey = 0;
    int cursor_row = -1, cursor_col = -1;
    rt::CursorShape shape = rt::CursorShape::Normal;
    std::string cell_color; // the colour under the cursor
    long long code = -1;    // COD of the current record, as the user function reads it
};

struct Scenario {
    std::vector<Item> items = testing_support::numbered_items(20);
    bool start_at_bottom = false;       // Ctrl+PgDn in the keyboard before the call
    std::vector<std::vector<int>> keys; // batches
    std::optional<int> right;           // the region's right column, else the program's
    bool user_function = true;
    // The answer to call i; by default 0 after ESC, else 1.
    std::function<rt::Value(std::size_t, const Call&)> answer;
};

struct Outcome {
    std::vector<Call> calls;
    std::vector<rt::Screen> waits;
    bool returned = false;         // DBEDIT came back
    rt::Screen after;              // the screen as DBEDIT left it
    rt::CursorShape shape_after{}; // the cursor shape after it
    int exit_code = -1;
    std::string err;
};

Outcome browse(const Scenario& setup) {
    testing_support::TempDir dir;
    testing_support::write_items(dir.path(), setup.items);
    rt::HeadlessDriver driver;
    for (const auto& b : setup.keys) driver.type(b);
    Outcome out;
    auto program = [&](rt::Vm& vm) {
        vm.register_routine("PROBE", [&](const rt::Args& args) {
            const rt::Screen& s = rt::Terminal::current().screen();
            Call c;
            c.mode = args.size() > 0 ? static_cast<int>(args[0].number().as_integer()) : -1;
            c.column = args.size() > 1 ? static_cast<int>(args[1].number().as_integer()) : -1;
            c.argc = rt::Vm::current().pcount();
            c.lastkey = rt::LASTKEY();
            c.cursor_row = s.cursor_row();
            c.cursor_col = s.cursor_col();
            c.shape = s.cursor_shape();
            c.cell_color = testing_support::color_at(s, c.cursor_row, c.cursor_col);
            const rt::Value cod = rt::Vm::current().read_name("COD");
            c.code = cod.is_number() ? cod.number().as_integer() : -1;
            out.calls.push_back(c);
            if (setup.answer) return setup.answer(out.calls.size() - 1, c);
            return rt::Value::of(c.lastkey == key::Esc ? 0 : 1);
        });
        vm.register_routine("MAIN", [&](const rt::Args&) {
            rt::SET(rt::set::Deleted, rt::Value(true));
            rt::SETCENTURY(rt::Value(true));
            rt::DBUSEAREA(true, rt::Value(), "ITENS", rt::Value(), false, false);
            rt::SETCOLOR(varneli::color::Browse);
            rt::SETCURSOR(static_cast<int>(rt::CursorShape::Insert));
            if (setup.start_at_bottom)
                rt::KEYBOARD(std::string(1, static_cast<char>(key::CtrlPgDn)));
            const varneli::GridDescription grid = varneli::grid_description();
            rt::DBEDIT(grid.top, grid.left, grid.bottom, setup.right.value_or(grid.right()),
                       grid.fields, setup.user_function ? rt::Value("probe") : rt::Value(),
                       grid.pictures, grid.headings, rt::Value(grid.heading_separator),
                       rt::Value(grid.column_separator), rt::Value(grid.footing_separator));
            out.returned = true;
            out.after = rt::Terminal::current().screen();
            out.shape_after = rt::Terminal::current().screen().cursor_shape();
            rt::DBCLOSEALL();
            return rt::Value();
        });
    };
    rt::RunConfig cfg;
    cfg.working_dir = dir.path().string();
    rt::StringErrorStream err;
    out.exit_code = rt::run(driver, cfg, program, err);
    out.err = err.text();
    out.waits = driver.snapshots();
    return out;
}

// (mode, column, LASTKEY) of each call.
using Seen = std::tuple<int, int, int>;
std::vector<Seen> seen(const Outcome& o) {
    std::vector<Seen> v;
    for (const auto& c : o.calls) v.emplace_back(c.mode, c.column, c.lastkey);
    return v;
}

struct Sequence {
    const char* name;
    Scenario setup;
    std::vector<Seen> calls;
};

std::ostream& operator<<(std::ostream& o, const Sequence& s) { return o << s.name; }

Scenario keys(std::vector<std::vector<int>> batches, bool bottom = false,
              std::vector<Item> items = {}) {
    Scenario s;
    s.keys = std::move(batches);
    s.start_at_bottom = bottom;
    if (!items.empty()) s.items = std::move(items);
    return s;
}

Scenario empty_table(std::vector<std::vector<int>> batches) {
    Scenario s = keys(std::move(batches));
    s.items.clear();
    return s;
}

class BrowseCalls : public ::testing::TestWithParam<Sequence> {};

TEST_P(BrowseCalls, ModesAndIdleCalls) {
    const Outcome o = browse(GetParam().setup);
    EXPECT_EQ(seen(o), GetParam().calls);
    for (const auto& c : o.calls) EXPECT_EQ(c.argc, 2u) << "exactly two arguments";
}

INSTANTIATE_TEST_SUITE_P(
    Contract, BrowseCalls,
    ::testing::Values(
        Sequence{"idle_once_stable_at_start", keys({}), {{0, 1, 0}}},
        // A key waiting at the start is acted on before the first call.
        Sequence{"starting_key_first", keys({}, true), {{0, 1, key::CtrlPgDn}}},
        Sequence{"idle_after_every_movement_key",
                 keys({{key::Down}, {key::Right}, {key::Down}}),
                 {{0, 1, 0}, {0, 1, key::Down}, {0, 2, key::Right}, {0, 2, key::Down}}},
        Sequence{"movement_without_effect_still_idles",
                 keys({{key::Left}, {key::CtrlLeft}}),
                 {{0, 1, 0}, {0, 1, key::Left}, {0, 1, key::CtrlLeft}}},
        Sequence{"top_hit",
                 keys({{key::Up}, {key::PgUp}, {key::Down}}),
                 {{0, 1, 0}, {1, 1, key::Up}, {1, 1, key::PgUp}, {0, 1, key::Down}}},
        Sequence{"bottom_hit",
                 keys({{key::Down}, {key::PgDn}, {key::Up}}, true),
                 {{0, 1, key::CtrlPgDn}, {2, 1, key::Down}, {2, 1, key::PgDn}, {0, 1, key::Up}}},
        // The top and bottom are reached by moving there, not hit.
        Sequence{"first_and_last_record_are_not_hits",
                 keys({{key::CtrlPgUp}, {key::CtrlPgDn}, {key::CtrlPgDn}}),
                 {{0, 1, 0}, {0, 1, key::CtrlPgUp}, {0, 1, key::CtrlPgDn}, {0, 1, key::CtrlPgDn}}},
        Sequence{"other_keys_in_mode_4_and_no_idle_after_answer_1",
                 keys({{'x'}, {key::Enter}, {key::F1}, {key::Down}}),
                 {{0, 1, 0}, {4, 1, 'x'}, {4, 1, key::Enter}, {4, 1, key::F1}, {0, 1, key::Down}}},
        Sequence{
            "escape_reaches_the_user_function", keys({{key::Esc}}), {{0, 1, 0}, {4, 1, key::Esc}}},
        // Keys typed ahead: each acted on at once, one idle call at the end.
        Sequence{"keys_typed_ahead_idle_once",
                 keys({{key::Down, key::Down, key::Right, key::Down}}),
                 {{0, 1, 0}, {0, 2, key::Down}}},
        Sequence{"typed_ahead_other_key_called_in_turn",
                 keys({{key::Down, 'a', key::Right}}),
                 {{0, 1, 0}, {4, 1, 'a'}, {0, 2, key::Right}}},
        Sequence{"empty_table_mode_3",
                 empty_table({{key::Down}, {key::Up}, {key::Enter}}),
                 {{3, 1, 0}, {3, 1, key::Down}, {3, 1, key::Up}, {4, 1, key::Enter}}}),
    testing_support::PrintedName());

// At every call: the cursor on the first character of the current cell's
// value (numbers stand right-aligned, so the code's value starts one cell
// into its column), the cell in the standard colour, the cursor hidden,
// and the record pointer on the record of the highlighted row.
TEST(BrowseContract, CursorOnTheCellValueAndCellUnhighlightedAtEveryCall) {
    Scenario s = keys(
        {{key::Right}, {key::Right}, {key::Right}, {key::Right}, {key::Up}, {key::CtrlHome}}, true);
    const Outcome o = browse(s);
    ASSERT_EQ(o.calls.size(), 7u);
    const std::vector<std::pair<int, int>> expected{{19, 10}, {19, 18}, {19, 41}, {19, 54},
                                                    {19, 60}, {18, 60}, {18, 10}};
    for (std::size_t i = 0; i < o.calls.size(); ++i) {
        const Call& c = o.calls[i];
        EXPECT_EQ(std::make_pair(c.cursor_row, c.cursor_col), expected[i]) << "call " << i;
        EXPECT_EQ(c.cell_color, kGrid) << "call " << i;
        EXPECT_EQ(c.shape, rt::CursorShape::None) << "call " << i;
        EXPECT_EQ(c.code, c.cursor_row == 19 ? 20 : 19) << "call " << i;
    }
    // Between calls the cell is highlighted again.
    EXPECT_EQ(highlight(o.waits.back()), (Highlight{18, 1}));
}

// Answer 1 re-reads only the current row, answer 2 re-reads and redraws
// everything and is followed by an idle call. The user function scribbles
// over a heading and another row to show which was drawn again.
TEST(BrowseContract, AnswerTwoRedrawsEverythingAnswerOneOnlyTheCurrentRow) {
    for (int answer : {1, 2}) {
        SCOPED_TRACE(answer);
        Scenario s = keys({{'s'}}, true);
        s.answer = [answer](std::size_t, const Call& c) {
            if (c.mode != 4) return rt::Value::of(1);
            rt::Screen& screen = rt::Terminal::current().screen();
            screen.write(3, 9, "######", rt::attr_of(14, 1));
            screen.write(10, 9, "######", rt::attr_of(14, 1));
            screen.write(19, 18, "######", rt::attr_of(14, 1));
            return rt::Value::of(answer);
        };
        const Outcome o = browse(s);
        ASSERT_EQ(o.waits.size(), 2u);
        EXPECT_EQ(testing_support::screen_diff(o.waits[0], o.waits[1]).find("(19,"),
                  std::string::npos)
            << "the current row is drawn again either way";
        const bool all = answer == 2;
        EXPECT_EQ(testing_support::row_text(o.waits[1], 3) ==
                      testing_support::row_text(o.waits[0], 3),
                  all);
        EXPECT_EQ(testing_support::row_text(o.waits[1], 10) ==
                      testing_support::row_text(o.waits[0], 10),
                  all);
        EXPECT_EQ(o.calls.size(), all ? 3u : 2u) << "an idle call after the full redraw only";
        if (all) { EXPECT_EQ(seen(o).back(), (Seen{0, 1, 's'})); }
    }
}

TEST(BrowseContract, AnswersOtherThanZeroOneTwoActAsOne) {
    for (const rt::Value& v :
         {rt::Value::of(7), rt::Value::of(-1), rt::Value(), rt::Value("0"), rt::Value(true)}) {
        Scenario s = keys({{'a'}, {'b'}});
        s.answer = [v](std::size_t i, const Call&) { return i == 0 ? rt::Value::of(1) : v; };
        const Outcome o = browse(s);
        EXPECT_EQ(seen(o), (std::vector<Seen>{{0, 1, 0}, {4, 1, 'a'}, {4, 1, 'b'}}));
        EXPECT_FALSE(o.returned);
    }
}

// Answer 0 ends the browse at once, whatever the mode: the grid stays as it
// was last drawn (the current cell plain, as at the call) and the cursor
// gets the shape it had before the browse.
TEST(BrowseContract, AnswerZeroEndsWithTheGridLeftAndTheCursorShapeBack) {
    for (bool idle : {true, false}) {
        SCOPED_TRACE(idle);
        Scenario s = keys({{key::Up}, {'q'}}, true);
        s.answer = [idle](std::size_t, const Call& c) {
            return rt::Value::of((idle ? c.lastkey == key::Up : c.mode == 4) ? 0 : 1);
        };
        const Outcome o = browse(s);
        ASSERT_TRUE(o.returned);
        EXPECT_EQ(o.exit_code, 0);
        EXPECT_EQ(o.calls.size(), idle ? 2u : 3u);
        EXPECT_EQ(o.shape_after, rt::CursorShape::Insert);
        EXPECT_EQ(highlight(o.after), Highlight{});
        EXPECT_EQ(codes(o.after), range(6, 20));
        EXPECT_EQ(testing_support::row_text(o.after, 3).substr(9, 6), "Codigo");
    }
}

TEST(BrowseContract, UserFunctionLookedUpByNameAtEveryCall) {
    Scenario s = keys({{key::Down}, {key::Up}});
    int replaced_calls = 0;
    s.answer = [&replaced_calls](std::size_t i, const Call&) {
        if (i == 0)
            rt::Vm::current().register_routine("PROBE", [&replaced_calls](const rt::Args&) {
                ++replaced_calls;
                return rt::Value::of(1);
            });
        return rt::Value::of(1);
    };
    const Outcome o = browse(s);
    EXPECT_EQ(o.calls.size(), 1u);
    EXPECT_EQ(replaced_calls, 2);
}

// The user function moves the record pointer and answers 1: the whole grid
// is laid out again around the record it went to.
TEST(BrowseContract, PointerMovedByTheUserFunctionRedrawsTheGridAroundIt) {
    Scenario s = keys({{'g'}}, true);
    s.answer = [](std::size_t, const Call& c) {
        if (c.mode == 4) rt::DBGOTO(9);
        return rt::Value::of(1);
    };
    const Outcome o = browse(s);
    ASSERT_EQ(o.waits.size(), 2u);
    EXPECT_EQ(codes(o.waits[1]), range(1, 15))
        << "record 9 wanted on the last row: the window starts at 1";
    EXPECT_EQ(highlight(o.waits[1]), (Highlight{13, 1}));
    EXPECT_EQ(o.calls.size(), 2u) << "no idle call after a mode 4 call answered 1";
}

TEST(BrowseContract, WithoutUserFunctionEnterOrEscapeEnds) {
    for (int k : {key::Enter, key::Esc}) {
        Scenario s = keys({{'a'}, {key::Up}, {k}});
        s.user_function = false;
        const Outcome o = browse(s);
        EXPECT_TRUE(o.returned);
        EXPECT_EQ(o.waits.size(), 3u);
        EXPECT_EQ(highlight(o.waits[2]), (Highlight{5, 1}));
    }
}

// A region too narrow for every column shows those that fit, and the
// columns pan into view as the current column moves.
TEST(BrowseContract, NarrowRegionPansColumnsIntoView) {
    Scenario s =
        keys({{key::Right}, {key::Right}, {key::CtrlLeft}, {key::CtrlHome}, {key::CtrlEnd}});
    s.right = 30; // 30 wide: Codigo and Descricao fit, Preco does not
    const Outcome o = browse(s);
    ASSERT_EQ(o.waits.size(), 6u);
    auto heading = [&](std::size_t i) { return testing_support::row_text(o.waits[i], 3); };
    EXPECT_EQ(heading(0), " Codigo   Descricao             " + std::string(48, ' '));
    EXPECT_EQ(heading(2), " Preco        Qtd   Data        " + std::string(48, ' '));
    EXPECT_EQ(heading(3), "      Descricao                 " + std::string(48, ' '));
    EXPECT_EQ(heading(4), heading(0));
    EXPECT_EQ(heading(5), heading(2));
    EXPECT_EQ(seen(o), (std::vector<Seen>{{0, 1, 0},
                                          {0, 2, key::Right},
                                          {0, 3, key::Right},
                                          {0, 2, key::CtrlLeft},
                                          {0, 1, key::CtrlHome},
                                          {0, 5, key::CtrlEnd}}));
}

} // namespace
