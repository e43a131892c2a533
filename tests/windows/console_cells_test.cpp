// The cells the console driver writes, without a console: each model cell as
// its console cell, and the runs of a row that differ from what was shown.
#include "term/wincon/console_cells.hpp"

#include <gtest/gtest.h>

namespace {

using rt::Cell;
using rt::wincon::CellRun;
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

TEST(ChangedRuns, CoverExactlyTheCellsThatDiffer) {
    const Cell a{'a', 7}, b{'b', 7}, a_blue{'a', 0x1F};
    const Cell shown[6] = {a, a, a, a, a, a};
    const Cell same[6] = {a, a, a, a, a, a};
    const Cell model[6] = {b, a, a, a_blue, b, a};
    const Cell all[6] = {b, b, b, b, b, b};
    EXPECT_TRUE(rt::wincon::changed_runs(3, shown, same, 6).empty());
    EXPECT_EQ(rt::wincon::changed_runs(3, shown, model, 6),
              (std::vector<CellRun>{{3, 0, 0}, {3, 3, 4}}));
    EXPECT_EQ(rt::wincon::changed_runs(0, shown, all, 6), (std::vector<CellRun>{{0, 0, 5}}));
}

} // namespace
