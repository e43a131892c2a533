// The cells the console driver writes, without a console: each model cell as
// its console cell (which cells changed is the shown frame's, tested with it).
#include "term/wincon/console_cells.hpp"

#include "term/screen.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using rt::Cell;
using rt::wincon::console_cell;
using rt::wincon::ConsoleCell;

TEST(ConsoleCell, GlyphIsTheCodePageGlyphAndAttributeTheModelsByte) {
    // Bytes of the runtime's own text (CP437) and of a table in 852, as the
    // screen model takes them.
    rt::Screen s(1, 8);
    s.write(0, 0, "A\x82\xC4\x1B\x07", rt::attr_of(15, 4));
    s.write(0, 5, std::string("\x00", 1), rt::attr_of(7, 0));
    s.write(0, 6, "\x9D\x9F", rt::attr_of(2, 15), rt::CodePage::Cp852);
    EXPECT_EQ(console_cell(s.at(0, 0)), (ConsoleCell{u'A', 0x4F}));
    EXPECT_EQ(console_cell(s.at(0, 1)), (ConsoleCell{u'é', 0x4F}));
    EXPECT_EQ(console_cell(s.at(0, 2)), (ConsoleCell{u'─', 0x4F}));
    // Control bytes show as their pictures, never as controls.
    EXPECT_EQ(console_cell(s.at(0, 3)), (ConsoleCell{u'←', 0x4F}));
    EXPECT_EQ(console_cell(s.at(0, 4)), (ConsoleCell{u'•', 0x4F}));
    EXPECT_EQ(console_cell(s.at(0, 5)), (ConsoleCell{u' ', 0x07}));
    EXPECT_EQ(console_cell(s.at(0, 6)), (ConsoleCell{u'Ł', 0xF2}));
    EXPECT_EQ(console_cell(s.at(0, 7)), (ConsoleCell{u'č', 0xF2}));
}

} // namespace
