// ENTER on a cell of the grid: the edit field over the cell's value in the
// edit colours with the cursor on its first position, the edit notice on
// the status line, and what the grid shows after the edit ends with each of
// its ways of ending (the file's side is in the edit file tests).
#include "edit_screens.hpp"
#include "support/key_script.hpp"

#include "term/keys.hpp"

namespace {

using namespace browse_screens;
using namespace edit_screens;
using namespace testing_support;
using testing_support::Item;
using testing_support::ProgramRun;
using testing_support::RunResult;
namespace key = rt::key;

constexpr int kRow = 19; // the last record of a 20-record table, where the grid opens

// Runs the program on `items` with each key typed after a wait.
RunResult run_keys(const std::vector<Item>& items, const std::vector<int>& keys) {
    ProgramRun run;
    testing_support::write_items(run.dir().path(), items);
    // One batch per key, since keys still waiting when an edit ends are thrown away. With the
    // whole script in one batch, whatever follows the key that closes the first edit would be
    // lost.
    for (int k : keys) run.batch({k});
    return run.run();
}

// What one column's edit looks like as it opens. `shown` has the width of the field, not of the
// grid cell: the code fills 5 positions of a 6-wide cell, the price 9 of 10, and the description
// 30 where the grid shows 20.
struct Opening {
    const char* name;
    int column;        // 1-based grid column
    const char* shown; // the edit field's text as it opens
    const char* status;
};

std::ostream& operator<<(std::ostream& o, const Opening& c) { return o << c.name; }

class EditOpens : public ::testing::TestWithParam<Opening> {};

// Record 20: code 20, "Item 20", price 30.00, quantity 20, 09/21/2024.
TEST_P(EditOpens, OverTheCellInTheEditColours) {
    const Opening& c = GetParam();
    // The grid opens on column 1, so column - 1 presses of Right reach the wanted one: none for
    // the code, two for the price.
    std::vector<int> keys(static_cast<std::size_t>(c.column - 1), key::Right);
    auto r = run_keys(testing_support::numbered_items(20), keys + std::vector{key::Enter});
    ASSERT_TRUE(r.script_exhausted);
    const rt::Screen& edit = r.waits.back();
    // ENTER is the last key, so the last screen on which the grid waits is the one it was typed
    // on. The check for emptiness comes first because back() on an empty vector is undefined.
    const std::vector<const rt::Screen*> grids = screens_where(r, grid_waiting);
    ASSERT_FALSE(grids.empty());
    const rt::Screen& grid = *grids.back(); // as ENTER was typed
    const Place& p = kPlaces[static_cast<std::size_t>(c.column - 1)];
    EXPECT_EQ(cells(edit, kRow, p.col, p.width), c.shown);
    EXPECT_TRUE(coloured(edit, kRow, p.col, p.width, kFocused)) << screen_text(edit);
    EXPECT_EQ(edit.cursor_row(), kRow);
    EXPECT_EQ(edit.cursor_col(), p.col);
    EXPECT_EQ(edit.cursor_shape(), rt::CursorShape::Normal) << "shown while the edit waits";
    EXPECT_EQ(grid.cursor_shape(), rt::CursorShape::None) << "hidden while the grid waits";
    EXPECT_EQ(status(edit), c.status);
    EXPECT_EQ(highlight(edit), (Highlight{}))
        << "the grid's highlight is off while the cell is edited";
    // The grid around the field is left as it was.
    EXPECT_EQ(cells(edit, kRow, 0, p.col), cells(grid, kRow, 0, p.col));
    // The row above is compared over all 80 columns, the edited row only up to the field, because
    // the 30-position description covers cells to its right.
    EXPECT_EQ(cells(edit, kRow - 1, 0, 80), cells(grid, kRow - 1, 0, 80));
}

INSTANTIATE_TEST_SUITE_P(
    Columns, EditOpens,
    ::testing::Values(Opening{"code", 1, "   20", "Alterando campo COD da coluna 1"},
                      Opening{"description_at_its_full_width", 2, "Item 20                       ",
                              "Alterando campo DESCRICAO da coluna 2"},
                      Opening{"price", 3, "    30.00", "Alterando campo PRECO da coluna 3"},
                      Opening{"quantity", 4, " 20", "Alterando campo QTD da coluna 4"},
                      Opening{"date_month_day_year", 5, "09/21/2024",
                              "Alterando campo DATA da coluna 5"}),
    testing_support::PrintedName());

// An edit that ends by being accepted. `keys` includes the accepting key where one is needed; a
// field typed to its last position ends by itself, so those cases carry none.
struct Accepted {
    const char* name;
    int column;
    std::vector<int> keys; // typed in the edit
    const char* cell;      // the grid cell afterwards (its whole column width)
};

std::ostream& operator<<(std::ostream& o, const Accepted& c) { return o << c.name; }

class EditAccepted : public ::testing::TestWithParam<Accepted> {};

TEST_P(EditAccepted, RedrawnGridShowsTheValueOnTheSameRow) {
    const Accepted& c = GetParam();
    std::vector<int> keys(static_cast<std::size_t>(c.column - 1), key::Right);
    auto r = run_keys(testing_support::numbered_items(20), keys + std::vector{key::Enter} + c.keys);
    ASSERT_TRUE(r.script_exhausted);
    const rt::Screen& s = r.waits.back();
    // The whole grid cell is read here, not just the field inside it. Both ends of the span belong
    // to the cell, hence the + 1 in its width.
    const Span& span = kColumns[static_cast<std::size_t>(c.column - 1)];
    EXPECT_EQ(cells(s, kRow, span.first, span.last - span.first + 1), c.cell) << screen_text(s);
    EXPECT_EQ(highlight(s), (Highlight{kRow, c.column}));
    // Records 6 to 20 fill rows 5 to 19. The last row is left out, as the code cases change its
    // code; the 14 rows above it must still read 6 to 19.
    const auto shown = codes(s);
    EXPECT_EQ(std::vector<int>(shown.begin(), shown.end() - 1), range(6, 19))
        << "the other rows unchanged";
    EXPECT_EQ(s.cursor_shape(), rt::CursorShape::None);
    EXPECT_EQ(status(s).substr(0, 8), "Mod_1: 0") << "the idle call after the redraw";
}

// In the price, a point or a comma jumps to the decimals: 12.5 becomes 12.50, and 1234,99 ends by
// itself once both decimals are typed. Text overtypes from the first position, so Novo over "Item
// 20" leaves "Novo 20", while 26 letters and 1234 fill all 30 positions, of which the cell shows
// 20. A date takes digits only and skips its slashes. Down reopens the date on its first position,
// so 01 has replaced just the month when ENTER accepts 01/21/2024.
INSTANTIATE_TEST_SUITE_P(
    Columns, EditAccepted,
    ::testing::Values(
        Accepted{"code_typed_then_enter", 1, typed("7") + std::vector{key::Enter}, "     7"},
        Accepted{"code_filled_ends_by_itself", 1, typed("12345"), " 12345"},
        Accepted{"description_overwritten_from_the_first_position", 2,
                 typed("Novo") + std::vector{key::Enter}, "Novo 20             "},
        Accepted{"description_filled_to_its_30_positions", 2,
                 typed("abcdefghijklmnopqrstuvwxyz1234"), "abcdefghijklmnopqrst"},
        Accepted{"price_with_the_decimal_jump", 3, typed("12.5") + std::vector{key::Enter},
                 "     12.50"},
        Accepted{"price_with_a_comma", 3, typed("1234,99"), "  1,234.99"},
        Accepted{"price_made_negative", 3, typed("-4") + std::vector{key::Enter}, "     -4.00"},
        Accepted{"quantity_with_pgdn", 4, typed("5") + std::vector{key::PgDn}, "  5"},
        Accepted{"quantity_with_ctrl_w", 4, typed("6") + std::vector{key::CtrlW}, "  6"},
        Accepted{"quantity_with_pgup", 4, typed("8") + std::vector{key::PgUp}, "  8"},
        Accepted{"date_typed_to_its_end", 5, typed("12312025"), "12/31/2025"},
        Accepted{"date_after_down_came_back_to_it", 5,
                 typed("01") + std::vector{key::Down, key::Enter}, "01/21/2024"},
        Accepted{"insert_mode", 2, std::vector{key::Ins} + typed("A ") + std::vector{key::Enter},
                 "A Item 20           "}),
    testing_support::PrintedName());

// Follows one number through its three forms: right-aligned in the 6-wide cell, right-aligned in
// the 5-wide field that starts one column further in, and left-aligned while it is being typed.
TEST(Edit, CodeOf123InAFiveDigitFieldEditedTo7) {
    auto items = testing_support::numbered_items(3);
    items.back().cod = 123;
    auto r = run_keys(items, {key::Enter, '7', key::Enter});
    ASSERT_TRUE(r.script_exhausted);
    constexpr int row = 7; // the third record
    EXPECT_EQ(cells(r.waits.front(), row, 9, 6), "   123");
    const rt::Screen* opened = first_screen(r, editing);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(cells(*opened, row, 10, 5), "  123") << "right-aligned over the cell";
    EXPECT_TRUE(coloured(*opened, row, 10, 5, kFocused));
    // A digit typed first into a number empties the field and goes in at the left, giving "7    "
    // with the cursor one to the right, at column 11. Overtyping without the clearing would give
    // "7 123".
    const rt::Screen* typed_7 = first_screen(r, cells_read(row, 10, "7    "), opened);
    ASSERT_NE(typed_7, nullptr) << "the first key cleared the field";
    EXPECT_EQ(typed_7->cursor_col(), 11);
    EXPECT_EQ(cells(r.waits.back(), row, 9, 6), "     7") << "right-aligned after the redraw";
    EXPECT_EQ(highlight(r.waits.back()), (Highlight{row, 1}));
}

TEST(Edit, EnterThenEscChangesNothingAndTheNextStatusIsIdle) {
    auto r = run_keys(testing_support::numbered_items(20),
                      {key::Right, key::Right, key::Enter, '9', key::Esc});
    ASSERT_TRUE(r.script_exhausted);
    const rt::Screen* before = first_screen(r, status_reads("Mod_1: 0 Mod_2: 3 Campo: PRECO"));
    ASSERT_NE(before, nullptr);
    // Shows that the 9 reached the field. Without this, an edit that never opened would also leave
    // the screen unchanged and pass the comparison below.
    ASSERT_NE(first_screen(r, cells_read(kRow, 41, "9"), before), nullptr)
        << "the 9 typed into the open edit";
    const rt::Screen& after = r.waits.back();
    EXPECT_EQ(screen_diff(*before, after), "");
    EXPECT_EQ(status(after), "Mod_1: 0 Mod_2: 3 Campo: PRECO");
    EXPECT_EQ(highlight(after), (Highlight{kRow, 3}));
}

// Each key that accepts an edit, ENTER and PgDn, is refused in turn: the
// field keeps the date with the cursor back on its first position.
TEST(Edit, ImpossibleDateIsNotAcceptedUntilCorrected) {
    for (int accepting : {key::Enter, key::PgDn}) {
        SCOPED_TRACE(accepting);
        // The four digits overtype month and day and leave the year: 09/21/2024 becomes
        // 02/30/2024, a day that does not exist. 2024 is a leap year, so the second try,
        // 02/29/2024, is accepted.
        auto r = run_keys(
            testing_support::numbered_items(20),
            {key::End, key::Enter, '0', '2', '3', '0', accepting, '0', '2', '2', '9', key::Enter});
        ASSERT_TRUE(r.script_exhausted);
        // The text alone would also match the screen just after the last 0 was typed, when the
        // cursor stands further right. Asking for the cursor at column 60 as well picks the screen
        // after the refusal.
        const rt::Screen* refused =
            first_screen(r, cells_read_with_cursor(kRow, 60, "02/30/2024", 60));
        ASSERT_NE(refused, nullptr) << "back on the first position";
        EXPECT_EQ(cells(*refused, kRow, 60, 10), "02/30/2024");
        EXPECT_TRUE(coloured(*refused, kRow, 60, 10, kFocused));
        EXPECT_EQ(refused->cursor_col(), 60) << "back on the first position";
        EXPECT_EQ(status(*refused), "Alterando campo DATA da coluna 5");
        EXPECT_EQ(row_text(*refused, 0), row_text(r.waits.front(), 0))
            << "no message on the title row";
        EXPECT_EQ(cells(r.waits.back(), kRow, 60, 10), "02/29/2024");
        EXPECT_EQ(status(r.waits.back()), "Mod_1: 0 Mod_2: 5 Campo: DATA");
    }
}

// 13 typed over the month gives 13/21/2024, which ENTER refuses. ESC still leads out of the field,
// and the grid goes back to the stored 09/21/2024.
TEST(Edit, ImpossibleDateLeftWithEsc) {
    auto r = run_keys(testing_support::numbered_items(20),
                      {key::End, key::Enter, '1', '3', key::Enter, key::Esc});
    ASSERT_TRUE(r.script_exhausted);
    EXPECT_NE(first_screen(r, cells_read_with_cursor(kRow, 60, "13/21/2024", 60)), nullptr)
        << "the refused date kept in the field";
    EXPECT_EQ(cells(r.waits.back(), kRow, 60, 10), "09/21/2024");
    EXPECT_EQ(status(r.waits.back()), "Mod_1: 0 Mod_2: 5 Campo: DATA");
}

// With no records the grid opens on a blank row, row 5, and reports mode 3 where a filled table
// reports 0. The field takes the 7 as usual, yet after ENTER the screen is the same as at the
// start.
TEST(Edit, EmptyTableBlankRowOpensAndStaysBlank) {
    auto r = run_keys({}, {key::Enter, '7', key::Enter});
    ASSERT_TRUE(r.script_exhausted);
    const rt::Screen& grid = r.waits.front();
    EXPECT_EQ(status(grid), "Mod_1: 3 Mod_2: 1 Campo: COD");
    const rt::Screen* opened = first_screen(r, editing);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(cells(*opened, 5, 10, 5), "    0") << "the blank value of the code";
    EXPECT_TRUE(coloured(*opened, 5, 10, 5, kFocused));
    EXPECT_EQ(status(*opened), "Alterando campo COD da coluna 1");
    EXPECT_NE(first_screen(r, cells_read(5, 10, "7    "), opened), nullptr);
    EXPECT_EQ(screen_diff(grid, r.waits.back()), "") << "the grid still shows the blank row";
}

TEST(Edit, LongDescriptionEditedOverTheNeighboursAndTheGridRestored) {
    auto items = testing_support::numbered_items(20);
    const std::string full = "Parafuso sextavado inox 8x40"; // 28 of the 30 positions
    items.back().descricao = full;
    // End goes past the last character; X there, ESC; then Y there, ENTER.
    auto r = run_keys(items, {key::Right, key::Enter, key::End, 'X', key::Esc, key::Enter, key::End,
                              'Y', key::Enter});
    ASSERT_TRUE(r.script_exhausted);
    const rt::Screen* found = first_screen(r, status_reads("Mod_1: 0 Mod_2: 2 Campo: DESCRICAO"));
    ASSERT_NE(found, nullptr);
    const rt::Screen& grid = *found;
    EXPECT_EQ(cells(grid, kRow, 18, 20), full.substr(0, 20));
    // The field starts at column 18 and is 30 wide, so it runs to column 47 over a cell that ends
    // at 37. End puts the cursor after the 28 characters, X takes position 29, and the cursor
    // moves on to the last position, column 18 + 29 = 47.
    const rt::Screen* with_x = first_screen(r, cells_read(kRow, 18, full + "X "));
    ASSERT_NE(with_x, nullptr) << "the whole field, over the separator and the price";
    const rt::Screen& edit = *with_x;
    EXPECT_EQ(cells(edit, kRow, 18, 30), full + "X ")
        << "the whole field, over the separator and the price";
    EXPECT_TRUE(coloured(edit, kRow, 18, 30, kFocused));
    EXPECT_EQ(edit.cursor_col(), 18 + 29);
    EXPECT_EQ(cells(edit, kRow, 48, 32), cells(grid, kRow, 48, 32)) << "nothing beyond the field";
    // The search goes on from the screen with the X, because the grid's waits before the edit
    // match grid_waiting too and would make the comparison prove nothing.
    const rt::Screen* after_esc = first_screen(r, grid_waiting, with_x);
    ASSERT_NE(after_esc, nullptr);
    EXPECT_EQ(screen_diff(grid, *after_esc), "") << "ESC: the grid restored as it was";
    const rt::Screen& accepted = r.waits.back();
    // The Y lands on position 29 of the description, past the 20 that the cell shows, so the cell
    // reads as before although the edit was accepted.
    EXPECT_EQ(cells(accepted, kRow, 18, 20), full.substr(0, 20));
    EXPECT_EQ(cells(accepted, kRow, 38, 43), cells(grid, kRow, 38, 43))
        << "the neighbouring cells redrawn";
}

TEST(Edit, KeysTypedAheadAtTheEndOfTheEditAreDiscarded) {
    // run_keys would not do here: it types each key after a wait, so nothing would be left unread
    // when the edit ends. One batch for all five keys leaves the last two waiting at that moment.
    ProgramRun run;
    testing_support::write_items(run.dir().path(), testing_support::numbered_items(20));
    // ENTER, 7 and ENTER edit the code; the ESC and Up typed after them must
    // neither end the program nor move the grid.
    run.batch({key::Enter, '7', key::Enter, key::Esc, key::Up});
    auto r = run.run();
    ASSERT_TRUE(r.script_exhausted) << "the grid waits for the next key";
    const rt::Screen& s = r.waits.back();
    EXPECT_EQ(cells(s, kRow, 9, 6), "     7");
    EXPECT_EQ(highlight(s), (Highlight{kRow, 1}));
    EXPECT_EQ(status(s), "Mod_1: 0 Mod_2: 1 Campo: COD");
}

TEST(Edit, ColoursDuringTheEditAndOnlyThere) {
    auto r = run_keys(testing_support::numbered_items(20),
                      {key::Right, key::Right, key::Enter, '1', key::Enter});
    ASSERT_TRUE(r.script_exhausted);
    const rt::Screen* grid = first_screen(r, status_reads("Mod_1: 0 Mod_2: 3 Campo: PRECO"));
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(coloured(*grid, kRow, 41, 10, kHighlight));
    const std::vector<const rt::Screen*> edits = screens_where(r, editing);
    // These two searches make sure that the loop below meets the field both as it opens and after
    // a key. The 1 clears the old price and leaves the decimal point standing on position 7 of the
    // 9.
    ASSERT_NE(first_screen(r, cells_read(kRow, 41, "    30.00")), nullptr)
        << "the edit as it opened";
    ASSERT_NE(first_screen(r, cells_read(kRow, 41, "1     .  ")), nullptr)
        << "the edit after the 1";
    for (const rt::Screen* s : edits) {
        EXPECT_TRUE(coloured(*s, kRow, 41, 9, kFocused)) << cells(*s, kRow, 41, 9);
        EXPECT_EQ(color_at(*s, kRow, 50), kGrid)
            << "the cell's last position is no part of the field";
    }
    EXPECT_TRUE(coloured(r.waits.back(), kRow, 41, 10, kHighlight))
        << "the grid's own colours after the redraw";
}

TEST(Edit, StatusWhileThePriceIsEdited) {
    auto r = run_keys(testing_support::numbered_items(20),
                      {key::Right, key::Right, key::Enter, '1', '2'});
    ASSERT_TRUE(r.script_exhausted);
    const rt::Screen* opened = first_screen(r, cells_read(kRow, 41, "    30.00"));
    ASSERT_NE(opened, nullptr);
    // From the edit's opening to the last key typed into it, the notice stays.
    bool from_opening = false;
    // The screens are taken by reference because the opening is recognised by its address:
    // `opened` points at a screen of r.waits, and a copy would never compare equal.
    for (const rt::Screen& s : r.waits) {
        from_opening = from_opening || &s == opened;
        if (from_opening) {
            EXPECT_EQ(status(s), "Alterando campo PRECO da coluna 3") << cells(s, kRow, 41, 9);
        }
    }
    EXPECT_EQ(cells(r.waits.back(), kRow, 41, 9), "12    .  ");
    // The 33 characters of the notice are centred on 80 columns, and of the 47 blanks the odd one
    // goes to the right: 23 and 24. Column 0 lies outside the text, so its colour below shows that
    // the bar reaches the screen's edge.
    EXPECT_EQ(row_text(*opened, 24),
              std::string(23, ' ') + "Alterando campo PRECO da coluna 3" + std::string(24, ' '));
    EXPECT_EQ(color_at(*opened, 24, 0), "0/7");
}

TEST(Edit, EveryReenteringKeyComesBackToTheSameCell) {
    // Each of these keys stores what was typed and opens the same cell again. The stored 4 then
    // shows right-aligned as "    4", while the typed one stood at the left as "4    ", so the
    // search below cannot stop at the first edit. The 2 is again the first key in the field and
    // clears it.
    for (int k : {key::Up, key::Down, key::Tab, key::ShiftTab, key::CtrlHome}) {
        SCOPED_TRACE(k);
        auto r =
            run_keys(testing_support::numbered_items(20), {key::Enter, '4', k, '2', key::Enter});
        ASSERT_TRUE(r.script_exhausted);
        const rt::Screen* again = first_screen(r, cells_read(kRow, 10, "    4"));
        ASSERT_NE(again, nullptr) << "the typed value stored, shown again";
        EXPECT_EQ(again->cursor_col(), 10) << "from the first position";
        EXPECT_EQ(status(*again), "Alterando campo COD da coluna 1");
        EXPECT_EQ(cells(r.waits.back(), kRow, 9, 6), "     2");
        EXPECT_EQ(highlight(r.waits.back()), (Highlight{kRow, 1}));
    }
}

TEST(Edit, InsertModeLastsForTheRestOfTheRun) {
    auto r = run_keys(
        testing_support::numbered_items(20),
        {key::Right, key::Enter, key::Ins, 'A', key::Enter, key::Up, key::Enter, 'B', key::Enter});
    ASSERT_TRUE(r.script_exhausted);
    const rt::Screen* typed_a = first_screen(r, cells_read(kRow, 18, "AItem 20"));
    ASSERT_NE(typed_a, nullptr);
    EXPECT_EQ(typed_a->cursor_shape(), rt::CursorShape::Insert);
    // Row 18 is asked for because `editing` alone would match the edit of record 20 again. Ins is
    // not typed a second time: B goes in before "Item 19" only because the mode carried over, and
    // overtyping would have given "Btem 19".
    const rt::Screen* next_edit = first_screen(
        r, [](const rt::Screen& s) { return editing(s) && s.cursor_row() == kRow - 1; }, typed_a);
    ASSERT_NE(next_edit, nullptr) << "the edit of the record above";
    EXPECT_EQ(next_edit->cursor_shape(), rt::CursorShape::Insert)
        << "the next edit starts in insert mode";
    EXPECT_EQ(cells(r.waits.back(), kRow - 1, 18, 20), "BItem 19            ");
    EXPECT_EQ(cells(r.waits.back(), kRow, 18, 20), "AItem 20            ");
}

} // namespace
