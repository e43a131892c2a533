// What the item grid's screen tests look at: the grid's fixed places on the
// 25 x 80 screen, the highlighted cell, the codes the rows show, the status
// line, and a whole-screen comparison from text rows and colour letters.
#pragma once

#include "support/case_names.hpp"
#include "support/item_tables.hpp"
#include "support/program_run.hpp"
#include "text/cp437.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace browse_screens {

// The first and last screen column of each grid column, in column order.
struct Span {
    int first, last;
};
inline const std::vector<Span> kColumns = {{9, 14}, {18, 37}, {41, 50}, {54, 56}, {60, 69}};
inline constexpr int kFirstRecordRow = 5;
inline constexpr int kLastRecordRow = 19;

inline std::string fg_bg(int fg, int bg) { return std::to_string(fg) + "/" + std::to_string(bg); }
inline const std::string kGrid = fg_bg(0, 7);       // cells, headings, separators
inline const std::string kHighlight = fg_bg(15, 4); // the current cell

struct Highlight {
    int row = -1;    // screen row
    int column = -1; // 1-based grid column
    bool operator==(const Highlight&) const = default;
};

inline std::ostream& operator<<(std::ostream& o, const Highlight& h) {
    return o << "row " << h.row << " column " << h.column;
}

// Where the highlighted cell is; checks that it covers exactly one whole
// column of one row.
inline Highlight highlight(const rt::Screen& s) {
    Highlight h;
    int cells = 0;
    for (int r = 3; r <= 20; ++r)
        for (int c = 1; c <= 78; ++c)
            if (testing_support::color_at(s, r, c) == kHighlight) {
                ++cells;
                h.row = r;
                for (std::size_t k = 0; k < kColumns.size(); ++k)
                    if (c >= kColumns[k].first && c <= kColumns[k].last)
                        h.column = static_cast<int>(k) + 1;
            }
    if (h.column > 0) {
        const Span& sp = kColumns[static_cast<std::size_t>(h.column - 1)];
        EXPECT_EQ(cells, sp.last - sp.first + 1) << "the highlight covers one cell";
    }
    return h;
}

// The status line's text without the blanks that centre it.
inline std::string status(const rt::Screen& s) {
    std::string t = testing_support::row_text(s, 24);
    const auto b = t.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return t.substr(b, t.find_last_not_of(' ') - b + 1);
}

// The code each record row shows (0 for a row without a code).
inline std::vector<int> codes(const rt::Screen& s) {
    std::vector<int> out;
    for (int r = kFirstRecordRow; r <= kLastRecordRow; ++r) {
        std::string cell = testing_support::row_bytes(s, r).substr(9, 6);
        const auto b = cell.find_first_not_of(' ');
        out.push_back(b == std::string::npos ? 0 : std::stoi(cell.substr(b)));
    }
    return out;
}

inline std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

// A screen made from 25 text rows (UTF-8, 80 characters each) and 25 rows
// of colour letters, each letter standing for a colour in `legend`.
inline rt::Screen make_screen(const std::vector<std::string>& text,
                              const std::vector<std::string>& colors,
                              const std::map<char, std::pair<int, int>>& legend) {
    rt::Screen s(25, 80);
    EXPECT_EQ(text.size(), 25u);
    EXPECT_EQ(colors.size(), 25u);
    for (int r = 0; r < 25 && r < static_cast<int>(text.size()); ++r) {
        const std::string bytes = rt::cp437::from_utf8(text[static_cast<std::size_t>(r)]);
        const std::string& letters = colors[static_cast<std::size_t>(r)];
        EXPECT_EQ(bytes.size(), 80u) << "text row " << r;
        EXPECT_EQ(letters.size(), 80u) << "colour row " << r;
        for (int c = 0; c < 80 && c < static_cast<int>(std::min(bytes.size(), letters.size()));
             ++c) {
            auto [fg, bg] = legend.at(letters[static_cast<std::size_t>(c)]);
            s.put(r, c,
                  rt::Cell{rt::cp437::to_unicode(
                               static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(c)])),
                           rt::attr_of(fg, bg)});
        }
    }
    return s;
}

// The number of cells in which two screens differ.
inline int cells_differing(const rt::Screen& a, const rt::Screen& b) {
    int n = 0;
    for (int r = 0; r < a.rows(); ++r)
        for (int c = 0; c < a.cols(); ++c)
            if (!(a.at(r, c) == b.at(r, c))) ++n;
    return n;
}

} // namespace browse_screens
