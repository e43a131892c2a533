// Where the browse's columns stand across its region, from their widths
// alone: which columns are shown, each one's first screen column and width,
// and where the separator on its left stands; and which column to start from
// so that a given one stands at the right.
#include "browse/grid_layout.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using rt::browse::GridLayout;

// A placed column as "index@x+width", with "|sep_x+sep_width" before it
// when it has a separator.
std::string placed(const GridLayout& g) {
    std::ostringstream out;
    for (const auto& p : g.placed) {
        if (p.sep_x >= 0) out << "|" << p.sep_x << "+" << p.sep_width << " ";
        out << p.index << "@" << p.x << "+" << p.width << " ";
    }
    return out.str();
}

struct Layout {
    const char* name;
    std::vector<int> widths, separators;
    int left, width, first;
    std::string expected; // as placed() writes it
};

void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }

class GridLayoutOf : public ::testing::TestWithParam<Layout> {};

TEST_P(GridLayoutOf, PlacesTheColumns) {
    const Layout& l = GetParam();
    const GridLayout g = rt::browse::lay_out(l.widths, l.separators, l.left, l.width, l.first);
    EXPECT_EQ(placed(g), l.expected);
    ASSERT_FALSE(g.placed.empty());
    EXPECT_EQ(g.first, g.placed.front().index);
    EXPECT_EQ(g.last, g.placed.back().index);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GridLayoutOf,
    ::testing::Values(
        // The item grid on 25 x 80: 61 of 78 columns used, 8 free before
        // the first column and 9 after the last; the price at column 41.
        Layout{"item_grid",
               {6, 20, 10, 3, 10},
               {3, 3, 3, 3, 3},
               1,
               78,
               0,
               "0@9+6 |15+3 1@18+20 |38+3 2@41+10 |51+3 3@54+3 |57+3 4@60+10 "},
        Layout{"odd_free_width_rounds_down_before", {5}, {0}, 0, 8, 0, "0@1+5 "},
        Layout{"exactly_full", {4, 4}, {2, 2}, 3, 10, 0, "0@3+4 |7+2 1@9+4 "},
        Layout{"what_does_not_fit_is_not_shown",
               {10, 10, 10},
               {3, 3, 3},
               0,
               25,
               0,
               "0@1+10 |11+3 1@14+10 "},
        Layout{"from_a_later_column", {10, 10, 10}, {3, 3, 3}, 0, 25, 1, "1@1+10 |11+3 2@14+10 "},
        Layout{"the_first_column_shown_has_no_separator",
               {4, 4, 4},
               {9, 1, 1},
               0,
               20,
               0,
               "0@3+4 |7+1 1@8+4 |12+1 2@13+4 "},
        Layout{"a_column_wider_than_the_region_is_cut", {30, 5}, {3, 3}, 5, 20, 0, "0@5+20 "},
        Layout{"a_first_beyond_the_last_column_is_the_last", {6, 6}, {1, 1}, 0, 20, 9, "1@7+6 "},
        Layout{"a_negative_first_is_the_first", {6, 6}, {1, 1}, 0, 20, -3, "0@3+6 |9+1 1@10+6 "}),
    [](const ::testing::TestParamInfo<Layout>& param) { return std::string(param.param.name); });

struct Showing {
    const char* name;
    std::vector<int> widths, separators;
    int width, last;
    int expected_first;
};

void PrintTo(const Showing& s, std::ostream* os) { *os << s.name; }

class FirstShowing : public ::testing::TestWithParam<Showing> {};

TEST_P(FirstShowing, PutsTheColumnAtTheRight) {
    const Showing& s = GetParam();
    const int first = rt::browse::first_showing(s.widths, s.separators, s.width, s.last);
    EXPECT_EQ(first, s.expected_first);
    // Laid out from there the column asked for is shown; from one column
    // earlier it would not be.
    EXPECT_TRUE(rt::browse::lay_out(s.widths, s.separators, 0, s.width, first).shows(s.last));
    if (first > 0) {
        EXPECT_FALSE(
            rt::browse::lay_out(s.widths, s.separators, 0, s.width, first - 1).shows(s.last));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FirstShowing,
    ::testing::Values(Showing{"all_fit", {6, 20, 10, 3, 10}, {3, 3, 3, 3, 3}, 78, 4, 0},
                      Showing{"as_many_before_as_fit", {10, 10, 10}, {3, 3, 3}, 25, 2, 1},
                      Showing{"the_first_column", {10, 10, 10}, {3, 3, 3}, 25, 0, 0},
                      Showing{"one_wider_than_the_region_stands_alone", {5, 30}, {3, 3}, 20, 1, 1}),
    [](const ::testing::TestParamInfo<Showing>& param) { return std::string(param.param.name); });

} // namespace
