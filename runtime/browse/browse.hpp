// The browse object: a grid of records over the current work area in a
// screen region, with headings, separator lines, a current row and column
// and its highlighted cell. It knows how to move (every movement the browse
// keys ask for) and how to bring the screen up to date one small step at a
// time, so that its owner can look at the keyboard between steps and act
// on a key before a redraw is finished.
//
// Invariants:
// - between calls the record pointer stands on the current record (the one
//   of the current row), or on the end-of-file record when the table shows
//   no record; the user function may move it, and refresh_all() puts the
//   grid back around wherever it stands;
// - the rows shown are consecutive visible records; the window is kept full
//   (the last page shows a full page) unless the table holds fewer records
//   than rows;
// - colours are the two given at construction: standard for every cell,
//   heading, separator and blank, enhanced for the highlighted cell only;
// - a row is read from the table only when it is new in the window or a
//   re-read was asked for; moving the highlight or scrolling repaints from
//   what was read, and the screen model is only written where a cell
//   changes.
#pragma once

#include "browse/browse_column.hpp"
#include "browse/grid_layout.hpp"
#include "browse/record_walk.hpp"
#include "term/color.hpp"
#include "term/screen.hpp"
#include "vm/vm.hpp"

#include <vector>

namespace rt::browse {

struct Region {
    int top = 0, left = 0, bottom = 0, right = 0; // inclusive
};

struct GridColors {
    Attr standard = attr_of(7, 0);
    Attr enhanced = attr_of(0, 7);
};

class Browse {
  public:
    // Paints on `screen`, reads the columns' values through `vm` and walks
    // the current work area of `db`; all three outlive the browse.
    Browse(Screen& screen, Vm& vm, Workspace& db, Region region, std::vector<BrowseColumn> columns,
           GridColors colors);

    // Sizes the columns on the current record (the first read of every
    // column: a missing field raises here) and lays out the region. False
    // when the region leaves no row for records.
    bool configure();

    // --- movement; each sets hit_top / hit_bottom when it could not move
    void down();
    void up();
    void page_down();
    void page_up();
    void go_top();
    void go_bottom();
    void right();
    void left();
    void home();     // first column shown
    void end();      // last column shown
    void pan_left(); // the columns shown shift by one, the current column kept if it stays in view
    void pan_right();
    void pan_home(); // first column
    void pan_end();  // last column

    bool hit_top() const { return hit_top_; }
    bool hit_bottom() const { return hit_bottom_; }
    void clear_hits() { hit_top_ = hit_bottom_ = false; }
    // True when the table shows no record (the grid shows the blank
    // end-of-file record). Known once the window is laid out.
    bool empty() const { return empty_; }
    int col_pos() const { return col_ + 1; }

    // Re-reads and redraws every row, the headings and the separator lines,
    // around the record the pointer stands on, at the same row if it can.
    void refresh_all();
    // Re-reads the current row.
    void refresh_current();

    // One step of bringing the screen up to date; true when nothing is
    // left to do (the current cell highlighted, the cursor on its value).
    bool stabilize();
    void force_stable();

    // Shows the current cell in the standard colour (the user function is
    // about to run); the next stabilize() highlights it again.
    void dehilite();
    void hilite();
    // Puts the screen cursor on the first character of the current cell's
    // value.
    void place_cursor() const;
    // The record the pointer stands on.
    RecNo current_record() const { return walk_.current_record(); }

  private:
    enum class RowState { Stale, Dirty, Clean }; // to read and paint / to paint / done
    struct Row {
        RecNo rec = 0;
        bool filled = false; // holds a record (or the blank end-of-file record)
        RowState state = RowState::Stale;
        std::vector<CellText> cells;
    };

    void lay_window();
    // The current record as a row, its cells read.
    Row row_here() const;
    void read_row(Row& row);
    void paint_frame();
    void paint_row(int i);
    void paint_separator_line(int y, bool heading);
    void relayout();
    void make_visible();
    void mark_all(RowState s);
    void mark(int i, RowState s);

    Screen& screen_;
    Vm& vm_;
    Workspace& db_;
    RecordWalk walk_;
    Region region_;
    std::vector<BrowseColumn> columns_;
    std::vector<int> widths_, separator_widths_;
    GridColors colors_;

    int heading_rows_ = 0, footing_rows_ = 0;
    int heading_sep_y_ = -1, footing_sep_y_ = -1;
    int data_top_ = 0, row_count_ = 0;

    GridLayout layout_;
    int first_col_ = 0;
    int col_ = 0;
    int row_ = 0; // the current row; while the window is stale, the row wanted
    std::vector<Row> rows_;

    bool window_stale_ = true;
    bool frame_stale_ = true;
    bool hilite_ = true;
    bool empty_ = false;
    bool hit_top_ = false, hit_bottom_ = false;
};

} // namespace rt::browse
