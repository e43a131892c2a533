// The item grid as the operator first sees it (leaving it with ESC is in
// the frame tests, with the cleared screen the program leaves), and its
// cursor where the terminal can show no highlight.
#include "browse_screens.hpp"

#include "term/keys.hpp"

#include <string>

namespace {

using namespace browse_screens;
using testing_support::ProgramRun;

// Compares the grid's opening picture with a hand-drawn one. With no keys queued, the run gets as
// far as its first key wait, and the screen captured there is checked for text, colours and cursor
// shape. The picture is built from two parallel tables, characters in one and colour letters in
// the other, which make_screen merges into cells.
TEST(BrowseFirstScreen, TwentyRecordsOpenOnTheLastPageCellByCell) {
    ProgramRun run;
    // Twenty records are more than the 15 record rows can show, so the opening position becomes
    // visible: records 6 to 20 fill rows 5 to 19, and records 1 to 5 lie above the window. The
    // table has to exist before the run starts.
    testing_support::write_items(run.dir().path(), testing_support::numbered_items(20));
    auto r = run.run();
    // The run must end because the program asked for a key that the empty script could not give,
    // not because it left the grid by itself.
    ASSERT_TRUE(r.script_exhausted);
    // Fatal on a mismatch, since the next line indexes the first wait. Exactly one wait also shows
    // that the grid drew its first frame without asking for a key earlier.
    ASSERT_EQ(r.waits.size(), 1u);
    const rt::Screen& shown = r.waits[0];

    // One string per screen row, 0 to 24: the title on row 0, headings on row 3, records on rows 5
    // to 19, the status line on row 24. The box-drawing characters take several bytes in UTF-8, so
    // the 80 positions are counted in characters; make_screen checks the width after converting to
    // CP437, where each takes one byte.
    const std::vector<std::string> text = {
        "             Varneli altera coluna - Marcos Varneli (11) 5584-2270              ",
        "                                                                                ",
        "                                                                                ",
        "         Codigo   Descricao              Preco        Qtd   Data                ",
        " ═══════════════╤══════════════════════╤════════════╤═════╤════════════════════ ",
        "              6 │ Item 6               │       9.00 │   6 │ 07/07/2024          ",
        "              7 │ Item 7               │      10.50 │   7 │ 08/08/2024          ",
        "              8 │ Item 8               │      12.00 │   8 │ 09/09/2024          ",
        "              9 │ Item 9               │      13.50 │   9 │ 10/10/2024          ",
        "             10 │ Item 10              │      15.00 │  10 │ 11/11/2024          ",
        "             11 │ Item 11              │      16.50 │  11 │ 12/12/2024          ",
        "             12 │ Item 12              │      18.00 │  12 │ 01/13/2024          ",
        "             13 │ Item 13              │      19.50 │  13 │ 02/14/2024          ",
        "             14 │ Item 14              │      21.00 │  14 │ 03/15/2024          ",
        "             15 │ Item 15              │      22.50 │  15 │ 04/16/2024          ",
        "             16 │ Item 16              │      24.00 │  16 │ 05/17/2024          ",
        "             17 │ Item 17              │      25.50 │  17 │ 06/18/2024          ",
        "             18 │ Item 18              │      27.00 │  18 │ 07/19/2024          ",
        "             19 │ Item 19              │      28.50 │  19 │ 08/20/2024          ",
        "             20 │ Item 20              │      30.00 │  20 │ 09/21/2024          ",
        " ═══════════════╧══════════════════════╧════════════╧═════╧════════════════════ ",
        "                                                                                ",
        "                                                                                ",
        "                                                                                ",
        "                          Mod_1: 0 Mod_2: 1 Campo: COD                          ",
    };
    // Each letter colours the character at the same row and column of the text above, so a change
    // of layout has to be made in both tables. The only h cells are columns 9 to 14 of row 19: the
    // whole code cell of record 20, blanks included. A letter without a legend entry makes the
    // map's at() throw.
    const std::vector<std::string> colors = {
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg",
        "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
        "dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd",
        "dggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggd",
        "dggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggd",
        "dggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggd",
        "dggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggd",
        "dggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggd",
        "dggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggd",
        "dggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggd",
        "dggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggd",
        "dggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggd",
        "dggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggd",
        "dggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggd",
        "dggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggd",
        "dggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggd",
        "dggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggd",
        "dggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggd",
        "dggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggd",
        "dgggggggghhhhhhggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggd",
        "dggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggd",
        "dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd",
        "dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd",
        "dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd",
        "gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg",
    };
    // g: the grid's and the status line's black on light grey (also the
    // title's); h: the highlighted cell, bright white on red; b: the bar
    // under the title; d: the cleared screen's light grey on black.
    const rt::Screen expected =
        make_screen(text, colors, {{'g', {0, 7}}, {'h', {15, 4}}, {'b', {15, 1}}, {'d', {7, 0}}});
    EXPECT_EQ(testing_support::screen_diff(expected, shown), "");
    // make_screen fills in cells only, so the cursor shape needs its own check.
    EXPECT_EQ(shown.cursor_shape(), rt::CursorShape::None)
        << "the cursor is hidden while the grid runs";
}

// A terminal without colours, bold or reverse video cannot show the
// highlight: the cursor stands on the current cell's value instead, at
// every key wait of the grid.
TEST(BrowseFirstScreen, WithoutAHighlightTheCursorStandsOnTheCurrentCell) {
    ProgramRun run;
    // Has to be set before the run, because the first wait is already expected to show a visible
    // cursor.
    run.driver().set_shows_highlight(false);
    testing_support::write_items(run.dir().path(), testing_support::numbered_items(20));
    // One key is taken at each wait: Up at the first, Right at the second, Esc at the third. Each
    // captured screen therefore shows the effect of the keys before it, and Esc ends the program
    // without a fourth wait.
    run.keys({rt::key::Up, rt::key::Right, rt::key::Esc});
    auto r = run.run();
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // Fatal because the loop below uses the wait's index to read the three-entry cursor table.
    ASSERT_EQ(r.waits.size(), 3u);
    const struct {
        // Up moves from row 19 to row 18 in the same column; Right then keeps row 18 and goes to
        // column 18, where the description cell begins. Column 10 lies inside the code cell, which
        // spans columns 9 to 14.
        int row, col; // the first character of the current cell's value
    } cursor[] = {{19, 10}, {18, 10}, {18, 18}};
    for (std::size_t i = 0; i < r.waits.size(); ++i) {
        SCOPED_TRACE("key wait " + std::to_string(i + 1));
        // Checked at every wait, so a cursor that shows at first but is hidden again after a move
        // fails too.
        EXPECT_EQ(r.waits[i].cursor_shape(), rt::CursorShape::Normal);
        EXPECT_EQ(r.waits[i].cursor_row(), cursor[i].row);
        EXPECT_EQ(r.waits[i].cursor_col(), cursor[i].col);
    }
}

} // namespace
