// The shown frame's comparison with the screen model.
#include "term/shown_frame.hpp"

#include <algorithm>
#include <cassert>

namespace rt {

// Keeps a copy of the cells and cursor last handed to a device and finds what differs from the
// screen model. take() compares and updates that copy in one pass, asking cursor_of() for the
// cursor; rectangles_of() then merges the resulting runs for a driver that writes blocks.
// Forgetting only drops the known flag and the cursor, and the next take() rebuilds the cells.
void ShownFrame::forget() {
    known_ = false;
    cursor_ = ShownCursor{};
}

const Cell& ShownFrame::at(int row, int col) const {
    assert(known_ && row >= 0 && row < rows_ && col >= 0 && col < cols_);
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
                  static_cast<std::size_t>(col)];
}

ShownCursor cursor_of(const Screen& screen, int rows, int cols) {
    const int r = screen.cursor_row(), c = screen.cursor_col();
    if (screen.cursor_shape() == CursorShape::None || r < 0 || r >= rows || c < 0 || c >= cols)
        return {};
    return ShownCursor{true, r, c, screen.cursor_shape()};
}

FrameChanges ShownFrame::take(const Screen& screen, int rows, int cols) {
    // A device larger than the model is cut to the model, so rows() and cols() may end up below
    // what the caller passed.
    rows = std::clamp(rows, 0, screen.rows());
    cols = std::clamp(cols, 0, screen.cols());
    FrameChanges out;
    const bool all = !known_ || rows != rows_ || cols != cols_;
    if (all) {
        out.cleared = true;
        // These blanks are placeholders: `all` skips the comparison below, so even blank screen
        // cells are reported.
        cells_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), Cell{});
        rows_ = rows;
        cols_ = cols;
        cursor_ = ShownCursor{};
    }
    for (int r = 0; r < rows; ++r) {
        Cell* shown = cells_.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(cols);
        int c = 0;
        while (c < cols) {
            if (!all && shown[c] == screen.at(r, c)) {
                ++c;
                continue;
            }
            const int first = c;
            // If only columns 3, 4 and 7 differ, the runs are 3..4 and 7..7.
            while (c < cols && (all || !(shown[c] == screen.at(r, c)))) {
                shown[c] = screen.at(r, c);
                ++c;
            }
            out.runs.push_back(CellRun{r, first, c - 1});
        }
    }
    const ShownCursor cursor = cursor_of(screen, rows, cols);
    out.cursor_changed = all || !(cursor == cursor_);
    out.cursor = cursor;
    cursor_ = cursor;
    known_ = true;
    return out;
}

std::vector<CellRect> rectangles_of(const std::vector<CellRun>& runs) {
    std::vector<CellRect> out;
    for (const CellRun& run : runs) {
        // Relies on runs ordered by row. Row 2 columns 5..6 and row 3 columns 1..2 become rows
        // 2..3, columns 1..6, so unchanged cells may be included.
        if (!out.empty() && (out.back().bottom == run.row || out.back().bottom + 1 == run.row)) {
            CellRect& r = out.back();
            r.bottom = run.row;
            r.left = std::min(r.left, run.first);
            r.right = std::max(r.right, run.last);
        } else {
            out.push_back(CellRect{run.row, run.first, run.row, run.last});
        }
    }
    return out;
}

} // namespace rt
