// The cell grid of the screen model.
#include "term/screen.hpp"

#include "text/code_pages.hpp"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace rt {

// Holds the screen as one row-major vector, with cell (row, col) at row * cols_ + col and both
// dimensions at least 1. Text and fills are clipped to the grid and stored through put(), which
// ignores positions outside it. Reading with at() instead requires a position on the grid.
Screen::Screen(int rows, int cols)
    : rows_(std::max(rows, 1)), cols_(std::max(cols, 1)),
      cells_(static_cast<std::size_t>(rows_ * cols_)) {}

void Screen::resize(int rows, int cols) {
    rows = std::max(rows, 1);
    cols = std::max(cols, 1);
    if (rows == rows_ && cols == cols_) return;
    // A new width moves cells: going from 80 to 100 columns, (1, 0) shifts from index 80 to 100,
    // so the overlap is copied cell by cell.
    std::vector<Cell> next(static_cast<std::size_t>(rows * cols));
    for (int r = 0; r < std::min(rows, rows_); ++r)
        for (int c = 0; c < std::min(cols, cols_); ++c)
            next[static_cast<std::size_t>(r * cols + c)] =
                cells_[static_cast<std::size_t>(r * cols_ + c)];
    cells_ = std::move(next);
    rows_ = rows;
    cols_ = cols;
}

const Cell& Screen::at(int row, int col) const {
    assert(row >= 0 && row < rows_ && col >= 0 && col < cols_);
    return cells_[static_cast<std::size_t>(row * cols_ + col)];
}

void Screen::put(int row, int col, Cell c) {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return;
    Cell& cell = cells_[static_cast<std::size_t>(row * cols_ + col)];
    cell = c;
}

void Screen::write(int row, int col, std::string_view bytes, Attr attr, CodePage cp) {
    if (row < 0 || row >= rows_) return;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        long long c = static_cast<long long>(col) + static_cast<long long>(i);
        if (c >= cols_) break;
        // Skipped bytes still use up their columns: "ABCD" at column -2 shows C at 0 and D at 1.
        if (c < 0) continue;
        put(row, static_cast<int>(c),
            Cell{code_pages::glyph(cp, static_cast<std::uint8_t>(bytes[i])), attr});
    }
}

void Screen::fill(int top, int left, int bottom, int right, Attr attr, char32_t ch) {
    // A region wholly off the grid ends up with top > bottom or left > right, so nothing is drawn.
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, rows_ - 1);
    right = std::min(right, cols_ - 1);
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) put(r, c, Cell{ch, attr});
}

} // namespace rt
