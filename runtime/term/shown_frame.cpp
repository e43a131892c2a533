// The shown frame's comparison with the screen model.
#include "term/shown_frame.hpp"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace rt {

namespace {

std::uint64_t hash_of(const Cell* row, int cols) {
    std::uint64_t h = 14695981039346656037u;
    for (int c = 0; c < cols; ++c) {
        h = (h ^ static_cast<std::uint64_t>(row[c].ch)) * 1099511628211u;
        h = (h ^ row[c].attr) * 1099511628211u;
    }
    return h;
}

int cells_differing(const Cell* a, const Cell* b, int cols) {
    int n = 0;
    for (int c = 0; c < cols; ++c) n += a[c] == b[c] ? 0 : 1;
    return n;
}

// The rows a shift leaves behind: first..last.
std::pair<int, int> left_behind(const RowShift& s) {
    return s.by < 0 ? std::pair{s.bottom + s.by + 1, s.bottom} : std::pair{s.top, s.top + s.by - 1};
}

} // namespace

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

// The band of rows whose shift saves the most cells: the longest stretch of
// rows found a fixed number of rows away among the shown ones (equal
// hashes, then equal cells), widened row by row while a row shifted with it
// differs in fewer cells than the row left in place.
std::optional<RowShift> ShownFrame::find_shift(const Screen& screen, int rows, int cols) const {
    if (shift_cost_ < 0 || rows < 2) return std::nullopt;
    auto shown_row = [&](int r) {
        return cells_.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(cols);
    };
    auto new_row = [&](int r) { return &screen.at(r, 0); };
    std::vector<int> in_place(static_cast<std::size_t>(rows));
    int changed = 0;
    for (int r = 0; r < rows; ++r)
        changed += in_place[static_cast<std::size_t>(r)] =
            cells_differing(new_row(r), shown_row(r), cols);
    // A shift leaves at least one row to be written whole: where fewer
    // cells changed than that and its cost, none can pay (a highlight that
    // moved, a status text), and the rows need no hashes.
    if (changed - cols <= shift_cost_) return std::nullopt;
    std::vector<std::uint64_t> old_hash(static_cast<std::size_t>(rows)),
        new_hash(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        old_hash[static_cast<std::size_t>(r)] = hash_of(shown_row(r), cols);
        new_hash[static_cast<std::size_t>(r)] = hash_of(new_row(r), cols);
    }
    auto differing = [&](int new_r, int old_r) {
        return cells_differing(new_row(new_r), shown_row(old_r), cols);
    };
    auto same = [&](int new_r, int old_r) {
        return new_hash[static_cast<std::size_t>(new_r)] ==
                   old_hash[static_cast<std::size_t>(old_r)] &&
               differing(new_r, old_r) == 0;
    };

    // The band of the best stretch of equal rows: what its shift saves on
    // the rows it covers, less the rows it leaves behind (which widening
    // may make up for).
    std::optional<RowShift> best;
    int best_saving = std::numeric_limits<int>::min();
    for (int by = -(rows - 1); by <= rows - 1; ++by) {
        if (by == 0) continue;
        const int from = std::max(0, by), to = std::min(rows - 1, rows - 1 + by);
        for (int r = from; r <= to;) {
            if (!same(r, r - by)) {
                ++r;
                continue;
            }
            const int a = r;
            while (r <= to && same(r, r - by)) ++r;
            const int b = r - 1;
            const RowShift band = by < 0 ? RowShift{a, b - by, by} : RowShift{a - by, b, by};
            int saving = -std::abs(by) * cols;
            for (int k = band.top; k <= band.bottom; ++k)
                saving += in_place[static_cast<std::size_t>(k)];
            if (saving > best_saving) {
                best_saving = saving;
                best = band;
            }
        }
    }
    if (!best) return std::nullopt;

    // Widened at either end while that saves cells.
    RowShift& s = *best;
    for (bool widened = true; widened;) {
        widened = false;
        if (s.top > 0) {
            const int moved = s.by < 0 ? s.top - 1 : s.top + s.by - 1;
            const int gain =
                in_place[static_cast<std::size_t>(s.top - 1)] - differing(moved, moved - s.by);
            if (gain > 0) {
                best_saving += gain;
                --s.top;
                widened = true;
            }
        }
        if (s.bottom < rows - 1) {
            const int moved = s.by < 0 ? s.bottom + 1 + s.by : s.bottom + 1;
            const int gain =
                in_place[static_cast<std::size_t>(s.bottom + 1)] - differing(moved, moved - s.by);
            if (gain > 0) {
                best_saving += gain;
                ++s.bottom;
                widened = true;
            }
        }
    }
    if (best_saving <= shift_cost_) return std::nullopt;
    return best;
}

void ShownFrame::apply(const RowShift& s, int cols) {
    auto row = [&](int r) {
        return cells_.begin() + static_cast<std::ptrdiff_t>(r) * static_cast<std::ptrdiff_t>(cols);
    };
    if (s.by < 0) {
        for (int r = s.top; r <= s.bottom + s.by; ++r)
            std::copy(row(r - s.by), row(r - s.by) + cols, row(r));
    } else {
        for (int r = s.bottom; r >= s.top + s.by; --r)
            std::copy(row(r - s.by), row(r - s.by) + cols, row(r));
    }
}

FrameChanges ShownFrame::take(const Screen& screen, int rows, int cols) {
    rows = std::clamp(rows, 0, screen.rows());
    cols = std::clamp(cols, 0, screen.cols());
    FrameChanges out;
    const bool all = !known_ || rows != rows_ || cols != cols_;
    if (all) {
        out.cleared = true;
        cells_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), Cell{});
        rows_ = rows;
        cols_ = cols;
        cursor_ = ShownCursor{};
    } else {
        out.shift = find_shift(screen, rows, cols);
    }
    std::pair<int, int> behind{0, -1};
    if (out.shift) {
        apply(*out.shift, cols);
        behind = left_behind(*out.shift);
    }
    for (int r = 0; r < rows; ++r) {
        Cell* shown = cells_.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(cols);
        const bool whole = all || (r >= behind.first && r <= behind.second);
        int c = 0;
        while (c < cols) {
            if (!whole && shown[c] == screen.at(r, c)) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < cols && (whole || !(shown[c] == screen.at(r, c)))) {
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
