// What the cell edit's screen tests look at beyond the grid: the edit
// field's cells and colours, where each column's value starts on screen and
// how wide its edit field is, the moments of a run told by what the screen
// shows, and where a field's bytes lie in the file.
#pragma once

#include "browse_screens.hpp"
#include "support/byte_ranges.hpp"
#include "term/keys.hpp"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace edit_screens {

inline const std::string kFocused = browse_screens::fg_bg(15, 3);    // the edit with the focus
inline const std::string kUnselected = browse_screens::fg_bg(15, 2); // the edit without it

// On testing_support::narrow_price_table's grid: to the price, ENTER, "-5"
// (-0.05, a value the field cannot hold), which fills the field and so ends
// the edit.
inline const std::vector<int> kTooWide = {rt::key::Right, rt::key::Right, rt::key::Enter, '-', '5'};

// The raw bytes of n cells from (row, col).
inline std::string cells(const rt::Screen& s, int row, int col, int n) {
    return testing_support::row_bytes(s, row).substr(static_cast<std::size_t>(col),
                                                     static_cast<std::size_t>(n));
}

// True when n cells from (row, col) all have the colour "fg/bg".
inline bool coloured(const rt::Screen& s, int row, int col, int n, const std::string& color) {
    for (int c = col; c < col + n; ++c)
        if (testing_support::color_at(s, row, c) != color) return false;
    return true;
}

using Shows = std::function<bool(const rt::Screen&)>;

// The status line reads `text`.
inline Shows status_reads(std::string text) {
    return [text](const rt::Screen& s) { return browse_screens::status(s) == text; };
}
// The grid is waiting for a key: its status line, not the edit notice.
// The screen shows the text somewhere.
inline bool shows(const rt::Screen& s, const std::string& text) {
    return testing_support::screen_text(s).find(text) != std::string::npos;
}

inline bool grid_waiting(const rt::Screen& s) {
    return browse_screens::status(s).rfind("Mod_1: ", 0) == 0;
}
// The cell edit is open: its notice is on the status line.
inline bool editing(const rt::Screen& s) {
    return browse_screens::status(s).rfind("Alterando campo ", 0) == 0;
}
// The n cells from (row, col) hold `text` (raw bytes).
inline Shows cells_read(int row, int col, std::string text) {
    return [row, col, text](const rt::Screen& s) {
        return cells(s, row, col, static_cast<int>(text.size())) == text;
    };
}
// ... and the cursor stands at `cursor_col` of that row.
inline Shows cells_read_with_cursor(int row, int col, std::string text, int cursor_col) {
    return [row, col, text, cursor_col](const rt::Screen& s) {
        return cells(s, row, col, static_cast<int>(text.size())) == text && s.cursor_row() == row &&
               s.cursor_col() == cursor_col;
    };
}

// Where a column's value starts on the item table's grid (the cursor's
// place when the edit opens) and the width of its edit field.
struct Place {
    int col;
    int width;
};
// COD N(5) under "Codigo" (one wider), DESCRICAO C(30) shown in 20, PRECO
// N(9,2) shown in 10 by its picture, QTD N(3), DATA as MM/DD/YYYY.
inline const std::vector<Place> kPlaces = {{10, 5}, {18, 30}, {41, 9}, {54, 3}, {60, 10}};

using testing_support::differing;
using testing_support::expect_only_field_changed;
using testing_support::field_range;
using testing_support::Range;

} // namespace edit_screens
