// The console driver's output on a real console: the cells read back from
// the active screen buffer (glyph and attribute), the cursor, and that a
// show writes only the cells that changed (cells changed behind the
// driver's back stay as they are unless the model changed them).
#include "console_probe.hpp"

#include "term/screen.hpp"
#include "term/wincon/wincon_driver.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using probe::ActiveBuffer;
using probe::Glyph;
using rt::attr_of;
using rt::CursorShape;

// Writes into a screen model, has the driver show it, and reads the real cells and cursor back
// through a handle of the test's own. The driver must be started first, because ActiveBuffer opens
// whichever buffer is active at that moment. The size the driver reports back, not the 25 by 80
// asked for, is what the model is resized to and what the tests reckon with. Expected attributes
// are written as one byte, background in the high four bits and foreground in the low four.
class ConsoleOutput : public ::testing::Test {
  protected:
    void SetUp() override {
        driver.start();
        // A small console may give less than was asked for, so positions near an edge are worked
        // out from the returned size.
        size = driver.set_size(25, 80);
        screen.resize(size.rows, size.cols);
    }
    void TearDown() override { driver.stop(); }

    rt::WinConsoleDriver driver;
    rt::DeviceSize size;
    rt::Screen screen{25, 80};
};

TEST_F(ConsoleOutput, SetModeSizeIsTheWindowTheConsoleShows) {
    ActiveBuffer out;
    const CONSOLE_SCREEN_BUFFER_INFO i = probe::info(out.handle());
    EXPECT_EQ(i.srWindow.Left, 0);
    EXPECT_EQ(i.srWindow.Top, 0);
    // The window's edges are inclusive, hence the + 1: 25 rows run from Top 0 to Bottom 24.
    EXPECT_EQ(i.srWindow.Bottom + 1, size.rows);
    EXPECT_EQ(i.srWindow.Right + 1, size.cols);
    // The buffer is exactly as large as the window, so there is nothing to scroll to.
    EXPECT_EQ(i.dwSize.Y, size.rows);
    EXPECT_EQ(i.dwSize.X, size.cols);
    const COORD largest = ::GetLargestConsoleWindowSize(out.handle());
    // With room for 60 rows this expects 25; with room for only 20 it expects 20.
    EXPECT_EQ(size.rows, std::min<int>(25, largest.Y));
    EXPECT_EQ(size.cols, std::min<int>(80, largest.X));
    // Far beyond the largest window: clamped to it, and the driver says so.
    const rt::DeviceSize huge = driver.set_size(1000, 1000);
    EXPECT_LE(huge.rows, largest.Y);
    EXPECT_LE(huge.cols, largest.X);
    EXPECT_EQ(driver.device_size().rows, huge.rows);
    EXPECT_EQ(driver.device_size().cols, huge.cols);
}

TEST_F(ConsoleOutput, CellsAreTheModelsGlyphsInItsAttributes) {
    screen.write(0, 0, "Varneli", attr_of(0, 7));
    screen.write(3, 1, "\xDA\xC4\xBF", attr_of(15, 4));
    // Table text holding control bytes shows them as their pictures.
    screen.write(4, 1, "caf\x82 \x1B[2J\x07", attr_of(2, 15));
    screen.set_cursor(4, 6);
    screen.set_cursor_shape(CursorShape::Normal);
    driver.show(screen);

    ActiveBuffer out;
    EXPECT_EQ(probe::text(out.handle(), 0, 0, 7), L"Varneli");
    EXPECT_EQ(probe::cell(out.handle(), 0, 0), (Glyph{L'V', 0x70}));
    EXPECT_EQ(probe::text(out.handle(), 3, 1, 3), L"┌─┐");
    EXPECT_EQ(probe::cell(out.handle(), 3, 2), (Glyph{L'─', 0x4F}));
    // Ten bytes give ten cells: 0x1B shows as an arrow and 0x07 as a bullet, and "[2J" stays plain
    // text where a terminal would have cleared the screen.
    EXPECT_EQ(probe::text(out.handle(), 4, 1, 10), L"café ←[2J•");
    // The text starts in column 1, so its fourth letter is in column 4; colour 2 on 15 reads back
    // as 0xF2.
    EXPECT_EQ(probe::cell(out.handle(), 4, 4), (Glyph{L'é', 0xF2}));
    // A cell the model was never given text for: a blank in light grey on black.
    EXPECT_EQ(probe::cell(out.handle(), 10, 40), (Glyph{L' ', 0x07}));
    const CONSOLE_SCREEN_BUFFER_INFO i = probe::info(out.handle());
    EXPECT_EQ(i.dwCursorPosition.Y, 4);
    EXPECT_EQ(i.dwCursorPosition.X, 6);
    EXPECT_TRUE(probe::cursor(out.handle()).bVisible);
}

TEST_F(ConsoleOutput, OnlyTheChangedCellsAreWritten) {
    // A full grid, then the highlight moves down one row: rows 5 and 6
    // change, nothing else.
    const int rows = std::min(size.rows, 20), width = size.cols - 10, beyond = size.cols - 3;
    for (int r = 0; r < rows; ++r)
        screen.write(r, 0, std::string(width, static_cast<char>('a' + r)), attr_of(0, 7));
    // Row 5 already holds 'f', the sixth letter, so this changes its colours and not its text.
    screen.write(5, 0, std::string(width, 'f'), attr_of(15, 4));
    driver.show(screen);

    ActiveBuffer out;
    const Glyph marker{L'#', 0x2E};
    // Column 30 lies inside the text of these rows, so writing any of them again would wipe out
    // the marker.
    for (int r = 0; r < rows; ++r)
        if (r != 5 && r != 6) probe::put(out.handle(), r, 30, marker);
    probe::put(out.handle(), 5, beyond, marker); // beyond the changed run of its row

    // The same letters in swapped colours: a comparison of characters alone would find nothing to
    // write.
    screen.write(5, 0, std::string(width, 'f'), attr_of(0, 7));
    screen.write(6, 0, std::string(width, 'g'), attr_of(15, 4));
    driver.show(screen);

    for (int r = 0; r < rows; ++r) {
        if (r != 5 && r != 6) {
            EXPECT_EQ(probe::cell(out.handle(), r, 30), marker) << "row " << r;
        }
    }
    // In an 80 column window the text ends at column 69 and this marker is in column 77, so row 5
    // was written only as far as it changed.
    EXPECT_EQ(probe::cell(out.handle(), 5, beyond), marker);
    EXPECT_EQ(probe::cell(out.handle(), 5, 30), (Glyph{L'f', 0x70}));
    EXPECT_EQ(probe::cell(out.handle(), 6, 30), (Glyph{L'g', 0x4F}));

    // Showing the same model again writes nothing at all.
    probe::put(out.handle(), 6, 0, marker);
    driver.show(screen);
    // The marker survives because the driver compares with what it last showed, not with what the
    // console holds now.
    EXPECT_EQ(probe::cell(out.handle(), 6, 0), marker);
}

TEST_F(ConsoleOutput, BellLeavesTheScreenAndTheCursor) {
    screen.write(2, 3, "price", attr_of(15, 1));
    screen.set_cursor(2, 5);
    driver.show(screen);
    driver.bell();
    ActiveBuffer out;
    EXPECT_EQ(probe::text(out.handle(), 2, 3, 5), L"price");
    // "price" starts in column 3, so the cursor's column 5 holds its third letter.
    EXPECT_EQ(probe::cell(out.handle(), 2, 5), (Glyph{L'i', 0x1F}));
    const CONSOLE_SCREEN_BUFFER_INFO i = probe::info(out.handle());
    EXPECT_EQ(i.dwCursorPosition.Y, 2);
    EXPECT_EQ(i.dwCursorPosition.X, 5);
}

// One state of the model's cursor and what the console must then report. The position may lie off
// the screen; the size is not looked at when the cursor is to be hidden.
struct CursorCase {
    const char* name;
    CursorShape shape;
    int row, col;
    bool visible;
    DWORD size; // percent of the cell, when visible
};

void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.name; }

// ConsoleOutput is already a Test, so the parameter comes from WithParamInterface; deriving from
// TestWithParam would bring in a second Test base.
class ConsoleCursor : public ConsoleOutput, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(ConsoleCursor, FollowsTheModel) {
    const CursorCase& c = GetParam();
    screen.set_cursor(c.row, c.col);
    screen.set_cursor_shape(c.shape);
    driver.show(screen);
    ActiveBuffer out;
    const CONSOLE_CURSOR_INFO ci = probe::cursor(out.handle());
    EXPECT_EQ(ci.bVisible != 0, c.visible);
    // A hidden cursor's size and position are left open, so the checks end here.
    if (!c.visible) return;
    EXPECT_EQ(ci.dwSize, c.size);
    const CONSOLE_SCREEN_BUFFER_INFO i = probe::info(out.handle());
    EXPECT_EQ(i.dwCursorPosition.Y, c.row);
    EXPECT_EQ(i.dwCursorPosition.X, c.col);
}

// The shape sets the height: 25, 50 or 100 percent of the cell. Row 40 and column -1 lie outside
// the screen, and there the cursor is hidden instead of being moved to the nearest edge.
const CursorCase kCursorCases[] = {
    {"normal", CursorShape::Normal, 3, 12, true, 25},
    {"insert", CursorShape::Insert, 10, 0, true, 50},
    {"full_block", CursorShape::Special1, 0, 59, true, 100},
    {"none", CursorShape::None, 3, 12, false, 0},
    {"below_the_screen", CursorShape::Normal, 40, 3, false, 0},
    {"left_of_the_screen", CursorShape::Normal, 3, -1, false, 0},
};

INSTANTIATE_TEST_SUITE_P(Shapes, ConsoleCursor, ::testing::ValuesIn(kCursorCases),
                         [](const ::testing::TestParamInfo<CursorCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(ConsoleOutput, ModelLargerThanTheConsoleIsShownTopLeft) {
    rt::Screen big(size.rows + 10, size.cols + 20);
    big.write(0, 0, "top", attr_of(7, 1));
    big.put(size.rows - 1, size.cols - 1, rt::Cell{'Z', attr_of(14, 1)});
    // One row and one column past the window's corner: with 25 by 80 that is cell (25, 80), which
    // has no place on the console.
    big.put(size.rows, size.cols, rt::Cell{'Q', attr_of(14, 1)});
    driver.show(big);
    ActiveBuffer out;
    EXPECT_EQ(probe::text(out.handle(), 0, 0, 3), L"top");
    // Writing the bottom right cell must not scroll the console, which would carry this cell and
    // "top" away from their rows.
    EXPECT_EQ(probe::cell(out.handle(), size.rows - 1, size.cols - 1), (Glyph{L'Z', 0x1E}));
    const CONSOLE_SCREEN_BUFFER_INFO i = probe::info(out.handle());
    EXPECT_EQ(i.srWindow.Top, 0);
    EXPECT_EQ(i.srWindow.Left, 0);
}

} // namespace
