// The cells the console driver writes, without a console: each model cell as
// its console cell (which cells changed is the shown frame's, tested with it).
#include "term/wincon/console_cells.hpp"

#include <gtest/gtest.h>

namespace {

using rt::Cell;
using rt::wincon::console_cell;
using rt::wincon::ConsoleCell;

TEST(ConsoleCell, GlyphIsTheCodePageGlyphAndAttributeTheModelsByte) {
    EXPECT_EQ(console_cell(Cell{'A', rt::attr_of(0, 7)}), (ConsoleCell{u'A', 0x70}));
    EXPECT_EQ(console_cell(Cell{0x82, rt::attr_of(15, 4)}), (ConsoleCell{u'é', 0x4F}));
    EXPECT_EQ(console_cell(Cell{0xC4, rt::attr_of(2, 15)}), (ConsoleCell{u'─', 0xF2}));
    // Control bytes show as their pictures, never as controls.
    EXPECT_EQ(console_cell(Cell{0x1B, rt::attr_of(7, 0)}), (ConsoleCell{u'←', 0x07}));
    EXPECT_EQ(console_cell(Cell{0x07, rt::attr_of(7, 0)}), (ConsoleCell{u'•', 0x07}));
    EXPECT_EQ(console_cell(Cell{0x00, rt::attr_of(7, 0)}), (ConsoleCell{u' ', 0x07}));
}

} // namespace
