// What a device shows, as the driver last brought it up to date: every cell
// of the part of the screen model the device holds, and the cursor. Both
// terminal drivers keep one; it tells them what changed between it and the
// screen model, so that each driver only turns those changes into its own
// output. Pure: it knows cells only as values to compare, never their glyphs
// or colours.
//
// Rows that moved up or down together (the grid scrolled by a record) are
// found by comparing the rows' hashes, the way an editor's terminal output
// finds lines to insert and delete: where the device can shift rows and the
// shift saves more cells than it costs, one shift of a band of rows is
// reported, and the runs are what differs after it.
//
// Invariants: after take(), the frame holds exactly the cells and cursor of
// the screen over the rows x cols it was given; a forgotten frame (at first,
// after forget(), or when the shape changes) holds nothing, and its next
// take() reports the device cleared and every cell and the cursor changed;
// the runs cover exactly the cells that differ once the shift (if any) is
// made, the rows a shift leaves behind whole, row by row, left to right,
// never two runs touching.
#pragma once

#include "term/screen.hpp"

#include <optional>
#include <vector>

namespace rt {

// The cursor as a device shows it: hidden, or at a cell in a shape.
struct ShownCursor {
    bool visible = false;
    int row = -1, col = -1;                // -1 when hidden
    CursorShape shape = CursorShape::None; // None when hidden
    bool operator==(const ShownCursor&) const = default;
};

// Changed cells of one row, columns first..last inclusive.
struct CellRun {
    int row = 0;
    int first = 0;
    int last = 0;
    bool operator==(const CellRun&) const = default;
};

// A rectangle of cells, inclusive corners.
struct CellRect {
    int top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const CellRect&) const = default;
};

// Rows top..bottom shifted by `by` rows, as a device's scroll does: up
// (by < 0: row r shows what row r - by showed) or down (by > 0); the |by|
// rows the shift leaves behind at the other end are left unknown.
struct RowShift {
    int top = 0, bottom = 0, by = 0;
    bool operator==(const RowShift&) const = default;
};

struct FrameChanges {
    // The device's contents were forgotten: it must be cleared (whatever it
    // has outside rows x cols goes blank) before the runs are written.
    bool cleared = false;
    // Made on the device before the runs are written.
    std::optional<RowShift> shift;
    std::vector<CellRun> runs;
    bool cursor_changed = false;
    ShownCursor cursor; // the cursor to show now
    bool empty() const { return !cleared && !shift && runs.empty() && !cursor_changed; }
};

class ShownFrame {
  public:
    // The device's contents are unknown now (a start, a resize, a repaint):
    // the next take() writes everything.
    void forget();

    // The device can shift rows, at about the cost of writing `cells`
    // cells; a shift is reported only where it saves more. Without this,
    // none is.
    void allow_shifts(int cells) { shift_cost_ = cells; }

    // Compares `screen` over its first rows x cols cells (the part the
    // device holds) with what is shown, takes it as shown, and returns what
    // changed.
    FrameChanges take(const Screen& screen, int rows, int cols);

    bool known() const { return known_; }
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    const Cell& at(int row, int col) const;
    const ShownCursor& cursor() const { return cursor_; }

  private:
    std::optional<RowShift> find_shift(const Screen& screen, int rows, int cols) const;
    void apply(const RowShift& shift, int cols);

    std::vector<Cell> cells_;
    int shift_cost_ = -1; // -1: the device cannot shift rows
    int rows_ = 0, cols_ = 0;
    bool known_ = false;
    ShownCursor cursor_;
};

// The cursor that `screen` asks for on a device of rows x cols: hidden when
// its shape is None or it lies outside.
ShownCursor cursor_of(const Screen& screen, int rows, int cols);

// The changed runs grouped into rectangles: runs on adjacent rows make one
// rectangle spanning their columns, so that a whole-frame change is one
// rectangle and a rectangle never holds a row without a change.
std::vector<CellRect> rectangles_of(const std::vector<CellRun>& runs);

} // namespace rt
