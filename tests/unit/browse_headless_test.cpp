// The browse object on a screen of its own, with no terminal and no key
// loop: it lays its columns out, paints headings, separator lines and rows
// into the screen it is given, highlights the current cell and puts the
// cursor on its value; a move repaints the highlight. What it reads comes
// through the Vm it is given from the current area of the work areas it is
// given.
#include "browse/browse.hpp"

#include "dbf/workarea.hpp"
#include "dbf_fixture.hpp"
#include "text/cp437.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace dbf_test;
using rt::browse::Browse;
using rt::browse::BrowseColumn;
using rt::browse::Separators;

const rt::Attr kStandard = rt::attr_of(0, 7);
const rt::Attr kEnhanced = rt::attr_of(15, 4);

// Row r of the screen as the CP437 bytes of its glyphs.
std::string row(const rt::Screen& s, int r) {
    std::string out;
    for (int c = 0; c < s.cols(); ++c)
        out += static_cast<char>(rt::cp437::from_unicode(s.at(r, c).ch).value_or('?'));
    return out;
}

// The cells of row r from col on that have the attribute `a`, as their
// first and last column ("-" when none do).
std::string span_of(const rt::Screen& s, int r, rt::Attr a) {
    int first = -1, last = -1;
    for (int c = 0; c < s.cols(); ++c)
        if (s.at(r, c).attr == a) {
            if (first < 0) first = c;
            last = c;
        }
    return first < 0 ? "-" : std::to_string(first) + ".." + std::to_string(last);
}

std::vector<BrowseColumn> item_columns() {
    const Separators seps{" \xB3 ", "\xCD\xD1\xCD", "\xCD\xCF\xCD"};
    std::vector<BrowseColumn> cols;
    cols.emplace_back("COD", "Codigo", rt::Value("@ez 99999"), "", seps);
    cols.emplace_back("DESCRICAO", "Descricao", rt::Value(std::string(10, 'x')), "", seps);
    cols.emplace_back("QTD", "Qtd", rt::Value("@ez 999"), "", seps);
    return cols;
}

void stabilize(Browse& b) {
    while (!b.stabilize()) {}
}

// Three items on a 10 x 40 screen, the browse over rows 1 to 8 of the
// whole width (not yet configured).
struct ItemGrid {
    ItemGrid() { testing_support::write_items(env.dir.path(), testing_support::numbered_items(3)); }
    Env env;
    rt::Screen screen{10, 40};
    Browse b{screen, env.vm, *env.ws, {1, 0, 8, 39}, item_columns(), {kStandard, kEnhanced}};
    // Opens the table and brings the grid up on it.
    bool shown() {
        if (!env.open() || !b.configure()) return false;
        stabilize(b);
        return true;
    }
};

// Three items on a 10 x 40 screen; the region is rows 1 to 8 of the whole
// width: headings on 1, their line on 2, five rows of records on 3 to 7,
// the footing line on 8. The columns take 6, 10 and 3 cells with two
// separators of 3: 25 of 40, so 7 free columns stand before the first.
TEST(BrowseOnAScreen, PaintsTheGridAndHighlightsTheCurrentCell) {
    ItemGrid g;
    ASSERT_TRUE(g.shown());
    rt::Screen& screen = g.screen;
    Browse& b = g.b;

    const std::string pad(7, ' '), tail(8, ' ');
    EXPECT_EQ(row(screen, 0), std::string(40, ' ')) << "above the region nothing is painted";
    EXPECT_EQ(row(screen, 1), pad + "Codigo   Descricao    Qtd" + tail)
        << "headings stand without separators";
    std::string heading_line(40, '\xCD');
    heading_line[14] = heading_line[27] = '\xD1';
    EXPECT_EQ(row(screen, 2), heading_line);
    EXPECT_EQ(row(screen, 3), pad + "     1 \xB3 Item 1     \xB3   1" + tail);
    EXPECT_EQ(row(screen, 4), pad + "     2 \xB3 Item 2     \xB3   2" + tail);
    EXPECT_EQ(row(screen, 5), pad + "     3 \xB3 Item 3     \xB3   3" + tail);
    EXPECT_EQ(row(screen, 6), pad + "       \xB3            \xB3    " + tail)
        << "a row with no record";
    std::string footing_line(40, '\xCD');
    footing_line[14] = footing_line[27] = '\xCF';
    EXPECT_EQ(row(screen, 8), footing_line);
    EXPECT_EQ(row(screen, 9), std::string(40, ' ')) << "below the region nothing is painted";

    // The code cell of the first record is highlighted, the rest of the
    // grid is in the standard colour; the cursor is on the first character
    // of the value ("    1", right-aligned in the six cells of "Codigo").
    EXPECT_EQ(span_of(screen, 3, kEnhanced), "7..12");
    EXPECT_EQ(span_of(screen, 4, kEnhanced), "-");
    EXPECT_EQ(span_of(screen, 4, kStandard), "0..39");
    EXPECT_EQ(screen.cursor_row(), 3);
    EXPECT_EQ(screen.cursor_col(), 8);
    EXPECT_EQ(rt::RECNO(), 1);

    b.down();
    b.right();
    stabilize(b);
    EXPECT_EQ(span_of(screen, 3, kEnhanced), "-") << "the highlight left the first row";
    EXPECT_EQ(span_of(screen, 4, kEnhanced), "16..25");
    EXPECT_EQ(screen.cursor_row(), 4);
    EXPECT_EQ(screen.cursor_col(), 16);
    EXPECT_EQ(rt::RECNO(), 2);
    EXPECT_EQ(row(screen, 4), pad + "     2 \xB3 Item 2     \xB3   2" + tail) << "the text stays";
}

// The columns read their fields on the table they were sized on; a table
// opened in its place under the browse (closed and opened again by the user
// function) is read as it is, not through the fields of the one before.
TEST(BrowseOnAScreen, ATableOpenedInPlaceOfTheOneSizedOnIsReadAsItIs) {
    ItemGrid g;
    ASSERT_TRUE(g.shown());
    rt::Screen& screen = g.screen;
    Browse& b = g.b;

    rt::DBCLOSEALL();
    // The same fields in another order, so that no index of the first
    // table's fits the second's.
    tools::TableWriter other(
        {{"QTD", 'N', 3}, {"DESCRICAO", 'C', 10}, {"COD", 'N', 5}, {"EXTRA", 'C', 1}});
    other.add({7LL, std::string("Other"), 7LL, std::string("x")});
    g.env.write_table(other);
    ASSERT_TRUE(g.env.open());
    b.refresh_all();
    stabilize(b);
    const std::string pad(7, ' '), tail(8, ' ');
    EXPECT_EQ(row(screen, 3), pad + "     7 \xB3 Other      \xB3   7" + tail);
    EXPECT_EQ(row(screen, 4), pad + "       \xB3            \xB3    " + tail);
}

// A region with no room for a record row is refused before anything is
// painted.
TEST(BrowseOnAScreen, ARegionWithNoRowForRecordsIsRefused) {
    Env env;
    testing_support::write_items(env.dir.path(), testing_support::numbered_items(1));
    ASSERT_TRUE(env.open());
    rt::Screen screen(10, 40);
    const rt::Screen before = screen;
    Browse b(screen, env.vm, *env.ws, {1, 0, 3, 39}, item_columns(), {kStandard, kEnhanced});
    EXPECT_FALSE(b.configure());
    for (int r = 0; r < 10; ++r) EXPECT_EQ(row(screen, r), row(before, r));
}

} // namespace
