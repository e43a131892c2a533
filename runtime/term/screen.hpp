// The screen model: a grid of cells, each the Unicode glyph it shows and an
// attribute, and the cursor with its visibility. Everything the runtime
// shows is drawn here first; a driver brings a device up to date from it at
// key waits. Text comes in as bytes of a code page (the runtime's own in
// CP437, a table's in its own) and is turned into glyphs here.
//
// Invariants: rows() x cols() cells, both at least 1; every glyph is one a
// code page shows for a byte (never a control character, every one a single
// column wide); the cursor position may lie outside the grid (output there
// is cut), writes never wrap and never scroll the screen.
#pragma once

#include "term/color.hpp"
#include "vm/code_page.hpp"

#include <string_view>
#include <vector>

namespace rt {

struct Cell {
    char32_t ch = U' ';
    Attr attr = attr_of(7, 0);
    bool operator==(const Cell&) const = default;
};

enum class CursorShape { None = 0, Normal = 1, Insert = 2, Special1 = 3, Special2 = 4 };

class Screen {
  public:
    Screen(int rows = 25, int cols = 80);

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    // Resizes, keeping what fits; new cells blank in light grey on black.
    void resize(int rows, int cols);

    const Cell& at(int row, int col) const;
    void put(int row, int col, Cell c); // ignored outside the grid
    // Writes bytes of code page `cp` from (row, col) rightwards in one
    // attribute; what passes the right edge is cut.
    void write(int row, int col, std::string_view bytes, Attr attr, CodePage cp = CodePage::Cp437);
    // Fills a rectangle (inclusive corners, clipped) with a glyph, blanks
    // unless told otherwise.
    void fill(int top, int left, int bottom, int right, Attr attr, char32_t ch = U' ');

    int cursor_row() const { return crow_; }
    int cursor_col() const { return ccol_; }
    void set_cursor(int row, int col) {
        crow_ = row;
        ccol_ = col;
    }
    CursorShape cursor_shape() const { return shape_; }
    void set_cursor_shape(CursorShape s) { shape_ = s; }

  private:
    int rows_, cols_;
    std::vector<Cell> cells_;
    int crow_ = 0, ccol_ = 0;
    CursorShape shape_ = CursorShape::Normal;
};

} // namespace rt
