// Colour strings as SETCOLOR takes them.
#include "term/color.hpp"

#include "support/case_names.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct Slots {
    int std_fg, std_bg, enh_fg, enh_bg, unsel_fg, unsel_bg;
};

struct Case {
    const char* name;
    const char* start;  // applied first
    const char* colors; // then this
    Slots want;
};

std::ostream& operator<<(std::ostream& o, const Case& c) { return o << c.name; }

class ColorStringTest : public ::testing::TestWithParam<Case> {};

TEST_P(ColorStringTest, SetsTheSlots) {
    const Case& c = GetParam();
    rt::ColorSetting s;
    s.apply(c.start);
    s.apply(c.colors);
    EXPECT_EQ(rt::fg_of(s.standard()), c.want.std_fg);
    EXPECT_EQ(rt::bg_of(s.standard()), c.want.std_bg);
    EXPECT_EQ(rt::fg_of(s.enhanced()), c.want.enh_fg);
    EXPECT_EQ(rt::bg_of(s.enhanced()), c.want.enh_bg);
    EXPECT_EQ(rt::fg_of(s.unselected()), c.want.unsel_fg);
    EXPECT_EQ(rt::bg_of(s.unselected()), c.want.unsel_bg);
}

INSTANTIATE_TEST_SUITE_P(
    Strings, ColorStringTest,
    ::testing::Values(
        // "" restores the default W/N,N/W,N/N,N/N,N/W.
        Case{"empty_restores_the_default", "15/1,14/2,,,3/4", "", {7, 0, 0, 7, 0, 7}},
        // The browse colour: numbers with leading zeros, empty slots kept.
        Case{"browse_colour_with_leading_zeros", "", "00/07,15/4,,,2/15", {0, 7, 15, 4, 2, 15}},
        Case{"edit_colour_with_its_fifth_pair", "", "0/7,15/3,,,15/2", {0, 7, 15, 3, 15, 2}},
        // One pair changes only the standard slot.
        Case{"one_pair_sets_only_the_standard_slot",
             "0/7,15/3,,,15/2",
             "15/1",
             {15, 1, 15, 3, 15, 2}},
        // The enhanced slot also sets unselected unless a fifth pair is given.
        Case{"enhanced_sets_unselected_too", "", "N/W,GR+/B", {0, 7, 14, 1, 14, 1}},
        Case{"enhanced_alone_sets_unselected_too", "", ",10/4", {7, 0, 10, 4, 10, 4}},
        // Letters: W+ is bright white, BG cyan, RB magenta, "*" a bright background.
        Case{"letters_and_a_bright_background", "", "W+/B,BG/RB*", {15, 1, 3, 13, 3, 13}},
        // Lower case letters work as well.
        Case{"lower_case_letters", "", "w/n,n/w", {7, 0, 0, 7, 0, 7}}),
    testing_support::PrintedName());

TEST(ColorString, WrittenBackInLetterForm) {
    rt::ColorSetting s;
    EXPECT_EQ(s.to_string(), "W/N,N/W,N/N,N/N,N/W");
    s.apply("00/07,15/4,,,2/15");
    EXPECT_EQ(s.to_string(), "N/W,W+/R,N/N,N/N,G/W*");
    rt::ColorSetting again;
    again.apply(s.to_string());
    EXPECT_EQ(again.to_string(), s.to_string());
}

} // namespace
