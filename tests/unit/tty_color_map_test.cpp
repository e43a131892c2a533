// How the runtime's colours reach terminals of each colour depth: exact on
// 16 and 256 colours, readable on 8, told apart by reverse video without any.
#include "term/tty/color_map.hpp"

#include "support/case_names.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using rt::attr_of;
using rt::tty::device_colors;
using rt::tty::DeviceColors;
using rt::tty::Palette;

struct Case {
    int fg, bg;
    Palette palette;
    DeviceColors want;
};

const char* depth_name(Palette p) {
    switch (p) {
    case Palette::Sixteen: return "sixteen colours";
    case Palette::Eight: return "eight colours";
    case Palette::Mono: return "no colours";
    }
    return "unknown depth";
}

std::ostream& operator<<(std::ostream& o, const Case& c) {
    return o << c.fg << " on " << c.bg << " with " << depth_name(c.palette);
}

class ColorMap : public ::testing::TestWithParam<Case> {};

TEST_P(ColorMap, ShowsTheAttribute) {
    const Case& c = GetParam();
    EXPECT_EQ(device_colors(attr_of(c.fg, c.bg), c.palette), c.want)
        << "fg " << c.fg << " bg " << c.bg << " palette " << static_cast<int>(c.palette);
}

// ANSI numbers: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white.
const Case kCases[] = {
    // Every console colour in its ANSI place, as foreground and background.
    {0, 7, Palette::Sixteen, {0, 7, false, false}},   // title and status line "0/7"
    {15, 1, Palette::Sixteen, {15, 4, false, false}}, // the blue bar "15/1"
    {15, 4, Palette::Sixteen, {15, 1, false, false}}, // the highlight "15/4"
    {2, 15, Palette::Sixteen, {2, 15, false, false}},
    {3, 6, Palette::Sixteen, {6, 3, false, false}},
    {5, 13, Palette::Sixteen, {5, 13, false, false}},
    {9, 12, Palette::Sixteen, {12, 9, false, false}},
    {11, 14, Palette::Sixteen, {14, 11, false, false}},
    {8, 0, Palette::Sixteen, {8, 0, false, false}},
    // Eight colours: bright foreground as bold, bright background darkened.
    {0, 7, Palette::Eight, {0, 7, false, false}},
    {15, 1, Palette::Eight, {7, 4, true, false}},
    {15, 3, Palette::Eight, {7, 6, true, false}},
    {2, 15, Palette::Eight, {2, 7, false, false}},
    {14, 4, Palette::Eight, {3, 1, true, false}},
    // ... and never the same colour as the background.
    {8, 0, Palette::Eight, {7, 0, true, false}},   // dark grey on black
    {15, 7, Palette::Eight, {0, 7, false, false}}, // white on light grey
    {9, 1, Palette::Eight, {7, 4, true, false}},   // light blue on blue
    {10, 10, Palette::Eight, {0, 2, false, false}},
    // No colours: light backgrounds in reverse, bright as bold.
    {0, 7, Palette::Mono, {-1, -1, false, true}},
    {15, 4, Palette::Mono, {-1, -1, true, false}},
    {7, 0, Palette::Mono, {-1, -1, false, false}},
};

INSTANTIATE_TEST_SUITE_P(Depths, ColorMap, ::testing::ValuesIn(kCases),
                         testing_support::PrintedName());

} // namespace
