// SCROLL over a region: what moves, what comes in blank, and regions that
// reach past the screen's edges.
#include "support/headless_driver.hpp"
#include "term/output.hpp"
#include "term/terminal.hpp"
#include "text/cp437.hpp"
#include "vm/vm.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Fills a 5 x 6 screen with distinct characters, scrolls one region per table entry and compares
// the whole screen as text, then checks the colour of each cell. Since the cells all start out
// different, a wrong source row or column shows up in the text.
struct Case {
    const char* name;
    int top, left, bottom, right, rows, cols;
    const char* after; // the 5 x 6 screen, each row ended by '/'
};

// Every cell of the screen before the scroll holds a letter of its own.
constexpr const char* kBefore = "abcdef/ghijkl/mnopqr/stuvwx/yz{|}~/";

// Positive counts move the contents up or left, negative ones down or right. In the first case
// only rows 0 to 2 and columns 0 to 3 of the region lie on the screen: ghij and mnop move up a
// row, and row 2 goes blank there while its qr stays.
const Case kCases[] = {
    {"up, past the top-left corner", -2, -1, 2, 3, 1, 0, "ghijef/mnopkl/    qr/stuvwx/yz{|}~/"},
    {"down, past the top-left corner", -2, -1, 2, 3, -1, 0, "    ef/abcdkl/ghijqr/stuvwx/yz{|}~/"},
    {"left, past the bottom-right corner", 3, 4, 9, 9, 0, 1, "abcdef/ghijkl/mnopqr/stuvx /yz{|~ /"},
    {"right and down inside", 1, 1, 3, 4, -1, -1, "abcdef/g    l/m hijr/s nopx/yz{|}~/"},
    {"counts beyond any size", 1, 1, 3, 4, INT_MAX, INT_MIN, "abcdef/g    l/m    r/s    x/yz{|}~/"},
    {"wholly below the screen", 7, 0, 9, 5, 1, 0, kBefore},
    {"corners the wrong way round", 2, 3, 1, 5, 1, 0, kBefore},
};

std::string screen_rows(const rt::Screen& s) {
    std::string out;
    for (int r = 0; r < s.rows(); ++r) {
        for (int c = 0; c < s.cols(); ++c)
            out += static_cast<char>(rt::cp437::from_unicode(s.at(r, c).ch).value_or('?'));
        out += '/';
    }
    return out;
}

TEST(Scroll, RegionMovesWithinItsPartOnTheScreen) {
    for (const Case& k : kCases) {
        rt::Vm vm;
        rt::HeadlessDriver driver({5, 6});
        rt::Terminal term(driver, vm);
        rt::Screen& s = term.screen();
        const rt::Attr written = rt::attr_of(15, 1);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 6; ++c)
                s.put(r, c, rt::Cell{static_cast<std::uint8_t>('a' + r * 6 + c), written});
        ASSERT_EQ(screen_rows(s), kBefore);

        rt::SCROLL(k.top, k.left, k.bottom, k.right, k.rows, k.cols);
        EXPECT_EQ(screen_rows(s), k.after) << k.name;
        // The fill runs from 'a' to '~' (97 + 4 * 6 + 5 = 126) and holds no space, so a space here
        // marks a vacated cell, which must take the standard colour; the others keep the colour
        // they were written in.
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 6; ++c)
                if (s.at(r, c).ch == ' ')
                    EXPECT_EQ(s.at(r, c).attr, term.colors().standard())
                        << k.name << " at " << r << "," << c;
                else
                    EXPECT_EQ(s.at(r, c).attr, written) << k.name << " at " << r << "," << c;
    }
}

} // namespace
