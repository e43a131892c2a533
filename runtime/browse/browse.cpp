// The browse object: window of records, movement, and painting.
#include "browse/browse.hpp"

#include "text/code_pages.hpp"

#include <algorithm>

namespace rt::browse {

namespace {
// The byte a separator line is drawn with where no column separator meets
// it: the last byte of its text.
std::uint8_t fill_of(const std::string& sep) {
    return sep.empty() ? static_cast<std::uint8_t>(' ') : static_cast<std::uint8_t>(sep.back());
}

// The tallest column decides how many rows the headings or footings take. With no columns, or none
// with a line, the result is 0 and the block takes no room.
int max_lines(const std::vector<BrowseColumn>& cols, bool heading) {
    std::size_t n = 0;
    for (const auto& c : cols)
        n = std::max(n, (heading ? c.heading_lines() : c.footing_lines()).size());
    return static_cast<int>(n);
}
} // namespace

// Nothing is measured here. configure() has to return true before any movement or painting,
// because it sizes rows_ and places the columns that those methods index.
Browse::Browse(Screen& screen, Vm& vm, Workspace& db, Region region,
               std::vector<BrowseColumn> columns, GridColors colors)
    : screen_(screen), vm_(vm), db_(db), walk_(db), region_(region), columns_(std::move(columns)),
      colors_(colors) {}

// Splits the region from the outside in: headings, their separator line, records, the footing
// separator line, footings. With top 2, bottom 22, one heading row, heading separators and no
// footings, the heading separator is on row 3, data_top_ is 4 and row_count_ is 22 - 4 + 1 = 19.
// One column with a separator text is enough to reserve the line for all of them, and -1 marks a
// line that is not there.
bool Browse::configure() {
    heading_rows_ = max_lines(columns_, true);
    footing_rows_ = max_lines(columns_, false);
    const bool head_sep = std::any_of(columns_.begin(), columns_.end(), [](const BrowseColumn& c) {
        return !c.separators().heading.empty();
    });
    const bool foot_sep = std::any_of(columns_.begin(), columns_.end(), [](const BrowseColumn& c) {
        return !c.separators().footing.empty();
    });
    heading_sep_y_ = head_sep ? region_.top + heading_rows_ : -1;
    data_top_ = region_.top + heading_rows_ + (head_sep ? 1 : 0);
    const int data_bottom = region_.bottom - footing_rows_ - (foot_sep ? 1 : 0);
    footing_sep_y_ = foot_sep ? data_bottom + 1 : -1;
    row_count_ = data_bottom - data_top_ + 1;
    // Refuses a region with no room for a record or of no width. Widths, rows_ and the layout are
    // not brought up to date in that case, though row_count_ already has its new value.
    if (row_count_ < 1 || region_.right < region_.left) return false;

    widths_.clear();
    separator_widths_.clear();
    for (auto& c : columns_) {
        c.size(vm_, db_);
        widths_.push_back(c.width());
        separator_widths_.push_back(static_cast<int>(c.separators().column.size()));
    }
    // rows_ must have its full length before relayout(), which may mark every row up to
    // row_count_.
    rows_.assign(static_cast<std::size_t>(row_count_), Row{});
    relayout();
    return true;
}

// --- movement

void Browse::down() {
    if (!window_stale_ && empty_) {
        hit_bottom_ = true;
        return;
    }
    if (walk_.walk(1) == 0) {
        hit_bottom_ = true;
        return;
    }
    // rows_ cannot be relied on until the window is laid again, so only the wanted row moves, and
    // lay_window() builds around the record reached. With 10 rows, two Downs from row 8 give row 9
    // and then stay at 9.
    if (window_stale_) {
        row_ = std::min(row_ + 1, row_count_ - 1);
        return;
    }
    const RecNo now = walk_.current_record();
    if (row_ + 1 < row_count_) {
        Row& next = rows_[static_cast<std::size_t>(row_ + 1)];
        // The next row is trusted only if it still holds the record the walk arrived at. Then both
        // rows need just a repaint for the highlight; otherwise the table no longer matches the
        // window, which is laid again with the record on the wanted row.
        if (next.filled && next.rec == now) {
            mark(row_, RowState::Dirty);
            ++row_;
            mark(row_, RowState::Dirty);
        } else {
            ++row_;
            window_stale_ = true;
        }
        return;
    }
    // On the last row: the window scrolls by one record.
    rows_.erase(rows_.begin());
    mark_all(RowState::Dirty);
    rows_.push_back(Row{now, true, RowState::Stale, {}});
}

// The mirror of down(): the same stale-window and record checks, with row 0 as the limit and
// hit_top_ as the sign that no record lies above.
void Browse::up() {
    if (!window_stale_ && empty_) {
        hit_top_ = true;
        return;
    }
    if (walk_.walk(-1) == 0) {
        hit_top_ = true;
        return;
    }
    if (window_stale_) {
        row_ = std::max(row_ - 1, 0);
        return;
    }
    const RecNo now = walk_.current_record();
    if (row_ > 0) {
        Row& prev = rows_[static_cast<std::size_t>(row_ - 1)];
        if (prev.filled && prev.rec == now) {
            mark(row_, RowState::Dirty);
            --row_;
            mark(row_, RowState::Dirty);
        } else {
            --row_;
            window_stale_ = true;
        }
        return;
    }
    rows_.pop_back();
    mark_all(RowState::Dirty);
    rows_.insert(rows_.begin(), Row{now, true, RowState::Stale, {}});
}

void Browse::page_down() {
    // Emptiness is tested first, so an empty window is never walked. A walk that gets only part of
    // the way still counts as a page; hit_bottom_ is set only when it passes no record. row_ is
    // left alone, so the highlight keeps its screen row unless lay_window() has to shift it.
    if ((!window_stale_ && empty_) || walk_.walk(row_count_) == 0) {
        hit_bottom_ = true;
        return;
    }
    window_stale_ = true;
}

void Browse::page_up() {
    if ((!window_stale_ && empty_) || walk_.walk(-row_count_) == 0) {
        hit_top_ = true;
        return;
    }
    window_stale_ = true;
}

void Browse::go_top() {
    if (!window_stale_ && empty_) return;
    walk_.walk_to_first();
    row_ = 0;
    window_stale_ = true;
}

void Browse::go_bottom() {
    if (!window_stale_ && empty_) return;
    walk_.walk_to_last();
    // Asks for the last row, so that lay_window() fills the window with the records above. In a
    // table shorter than the window it corrects row_ to the row the record really gets.
    row_ = row_count_ - 1;
    window_stale_ = true;
}

void Browse::right() {
    if (col_ + 1 < static_cast<int>(columns_.size())) {
        ++col_;
        make_visible();
    }
}

void Browse::left() {
    if (col_ > 0) {
        --col_;
        make_visible();
    }
}

void Browse::home() {
    // Goes to the first column now on the screen, without panning; pan_home() is the one that goes
    // to the first column of all.
    col_ = layout_.first;
    mark(row_, RowState::Dirty);
}

void Browse::end() {
    col_ = layout_.last;
    mark(row_, RowState::Dirty);
}

void Browse::pan_left() {
    if (first_col_ > 0) {
        --first_col_;
        relayout();
        // The pan may have pushed the current column off the right edge; it is then pulled back to
        // the last one shown, so that the highlight stays visible.
        col_ = std::min(col_, layout_.last);
    }
    mark(row_, RowState::Dirty);
}

void Browse::pan_right() {
    if (layout_.last + 1 < static_cast<int>(columns_.size())) {
        ++first_col_;
        relayout();
        col_ = std::max(col_, layout_.first);
    }
    mark(row_, RowState::Dirty);
}

void Browse::pan_home() {
    col_ = 0;
    make_visible();
}

void Browse::pan_end() {
    col_ = static_cast<int>(columns_.size()) - 1;
    make_visible();
}

// Brings col_ into view after it has changed. A column to the left becomes the first one shown;
// for one to the right, first_showing() picks the first column from the widths. The current row is
// marked even without a pan, since the highlight has moved within it.
void Browse::make_visible() {
    if (col_ < first_col_)
        first_col_ = col_;
    else if (col_ > layout_.last)
        first_col_ =
            first_showing(widths_, separator_widths_, region_.right - region_.left + 1, col_);
    relayout();
    mark(row_, RowState::Dirty);
}

void Browse::relayout() {
    GridLayout next = lay_out(widths_, separator_widths_, region_.left,
                              region_.right - region_.left + 1, first_col_);
    const bool changed = next.first != layout_.first || next.last != layout_.last;
    layout_ = std::move(next);
    // lay_out() may settle on another first column than the one asked for, so its answer is taken
    // over for the next pan to start from.
    first_col_ = layout_.first;
    if (changed) {
        frame_stale_ = true;
        // Dirty is enough here: each row holds the cells of all columns, shown or not, so a pan
        // repaints without reading the table.
        mark_all(RowState::Dirty);
    }
}

// --- refresh

void Browse::refresh_all() {
    window_stale_ = true;
    frame_stale_ = true;
}

// Stale makes stabilize() read this record's cells again before painting; the other rows keep the
// cells they have.
void Browse::refresh_current() { mark(row_, RowState::Stale); }

void Browse::mark(int i, RowState s) {
    // While the window is stale marks are dropped, since lay_window() replaces every row anyway.
    if (window_stale_ || i < 0 || i >= row_count_) return;
    Row& r = rows_[static_cast<std::size_t>(i)];
    // A mark only ever raises the work due: Clean becomes Dirty or Stale, but a Stale row stays
    // Stale when marked Dirty, or its old cells would be painted without being read again.
    if (s == RowState::Stale || r.state == RowState::Clean) r.state = s;
}

void Browse::mark_all(RowState s) {
    for (int i = 0; i < row_count_; ++i) mark(i, s);
}

// The records of the window around the current one: as many above it as
// the wanted row asks for, then down to a full window; near the end of the
// table the window reaches further up so that the last page is full. Each
// row's cells are read as the walk passes its record, in the order the
// walk goes, and the pointer comes back to the current record once, at the
// end: the page's records are read from the table once, in as few reads as
// the table's window needs.
void Browse::lay_window() {
    window_stale_ = false;
    rows_.assign(static_cast<std::size_t>(row_count_), Row{});
    if (!walk_.leave_the_end()) {
        // With no record to stand on, the first row still gets the pointer's current record, so
        // its column values are read and painted and the highlight has a row to stand on.
        empty_ = true;
        row_ = 0;
        rows_[0] = Row{walk_.current_record(), true, RowState::Stale, {}};
        return;
    }
    empty_ = false;
    const RecNo here = walk_.current_record();
    // walk() gives a signed count, so this is how many records there really are above, at most
    // row_. A smaller number means that the table's first record was reached.
    const long long above = -walk_.walk(-row_);
    const RecNo top = walk_.current_record();
    std::vector<Row> found{row_here()};
    while (static_cast<int>(found.size()) < row_count_ && walk_.walk(1) == 1)
        found.push_back(row_here());
    long long row = above;
    // Rows are left over at the bottom and the first record was not reached, so the window grows
    // upwards. With 10 rows, 12 records in plain order, record 11 current and row_ 2, the first
    // pass finds 9 to 12; this one adds 8 down to 3, reversed into place, and the row becomes 2 +
    // 6 = 8.
    if (static_cast<int>(found.size()) < row_count_ && above == row_) {
        walk_.walk_to(top);
        std::vector<Row> more;
        while (static_cast<int>(found.size() + more.size()) < row_count_ && walk_.walk(-1) == -1)
            more.push_back(row_here());
        found.insert(found.begin(), std::make_move_iterator(more.rbegin()),
                     std::make_move_iterator(more.rend()));
        row += static_cast<long long>(more.size());
    }
    walk_.walk_to(here);
    std::move(found.begin(), found.end(), rows_.begin());
    row_ = static_cast<int>(row);
}

Browse::Row Browse::row_here() const {
    // The cells are read right here, so the row is Dirty, not Stale: it needs painting but no
    // second read.
    Row r{walk_.current_record(), true, RowState::Dirty, {}};
    for (const auto& c : columns_) r.cells.push_back(c.read(vm_, db_));
    return r;
}

void Browse::read_row(Row& row) {
    row.cells.clear();
    // A row without a record keeps no cells, and paint_row() then leaves its columns blank.
    if (!row.filled) return;
    const RecNo here = walk_.current_record();
    walk_.walk_to(row.rec);
    for (const auto& c : columns_) row.cells.push_back(c.read(vm_, db_));
    walk_.walk_to(here);
}

// Does one piece of work per call and returns false, so that the caller gets control back between
// steps; true means that nothing was left and the cursor is placed. The window comes first because
// the rows are only valid once it is laid, then the frame, then one row per call from the top.
bool Browse::stabilize() {
    if (window_stale_) {
        lay_window();
        return false;
    }
    if (frame_stale_) {
        paint_frame();
        frame_stale_ = false;
        return false;
    }
    for (int i = 0; i < row_count_; ++i) {
        Row& r = rows_[static_cast<std::size_t>(i)];
        if (r.state == RowState::Clean) continue;
        if (r.state == RowState::Stale) read_row(r);
        paint_row(i);
        r.state = RowState::Clean;
        return false;
    }
    place_cursor();
    return true;
}

void Browse::force_stable() {
    while (!stabilize()) {}
}

void Browse::dehilite() {
    hilite_ = false;
    // A row already Clean is repainted at once, so the highlight goes without waiting for
    // stabilize(). In any other state the row's painting is still due and will use the new
    // hilite_. hilite() always leaves the painting to stabilize().
    if (!window_stale_ && rows_[static_cast<std::size_t>(row_)].state == RowState::Clean)
        paint_row(row_);
    else
        mark(row_, RowState::Dirty);
}

void Browse::hilite() {
    hilite_ = true;
    mark(row_, RowState::Dirty);
}

void Browse::place_cursor() const {
    if (!layout_.shows(col_)) return;
    const PlacedColumn& p = layout_.at(col_);
    int x = p.x;
    if (!window_stale_) {
        const Row& r = rows_[static_cast<std::size_t>(row_)];
        // A Stale row's cells may be outdated or not read yet, so the cursor then stays at the
        // column's left edge.
        if (r.filled && r.state != RowState::Stale &&
            static_cast<std::size_t>(col_) < r.cells.size()) {
            const CellText& c = r.cells[static_cast<std::size_t>(col_)];
            // For a right-aligned value the cursor stands on its first character: a text of 3 in a
            // column of 10 moves it 7 cells to the right.
            if (c.right) x += std::max(0, p.width - static_cast<int>(c.text.size()));
        }
    }
    screen_.set_cursor(data_top_ + row_, x);
}

// --- painting

void Browse::paint_frame() {
    Screen& s = screen_;
    const int width = region_.right - region_.left + 1;
    for (int k = 0; k < heading_rows_; ++k) {
        std::string line(static_cast<std::size_t>(width), ' ');
        for (const auto& p : layout_.placed) {
            const auto& lines = columns_[static_cast<std::size_t>(p.index)].heading_lines();
            // Headings of fewer lines stand on the lowest ones, next to the records.
            const int j = k - (heading_rows_ - static_cast<int>(lines.size()));
            if (j < 0) continue;
            const std::string& text = lines[static_cast<std::size_t>(j)];
            const std::size_t n = std::min(text.size(), static_cast<std::size_t>(p.width));
            line.replace(static_cast<std::size_t>(p.x - region_.left), n, text, 0, n);
        }
        s.write(region_.top + k, region_.left, line, colors_.standard);
    }
    if (heading_sep_y_ >= 0) paint_separator_line(heading_sep_y_, true);
    if (footing_sep_y_ >= 0) paint_separator_line(footing_sep_y_, false);
    for (int k = 0; k < footing_rows_; ++k) {
        std::string line(static_cast<std::size_t>(width), ' ');
        for (const auto& p : layout_.placed) {
            const auto& lines = columns_[static_cast<std::size_t>(p.index)].footing_lines();
            if (k >= static_cast<int>(lines.size())) continue;
            const std::string& text = lines[static_cast<std::size_t>(k)];
            const std::size_t n = std::min(text.size(), static_cast<std::size_t>(p.width));
            line.replace(static_cast<std::size_t>(p.x - region_.left), n, text, 0, n);
        }
        s.write(region_.bottom - footing_rows_ + 1 + k, region_.left, line, colors_.standard);
    }
}

// A separator line across the region: each column's stretch (and the
// margins next to the outer columns) in its separator's fill byte, and
// under or over each column separator the separator text, centred on it.
void Browse::paint_separator_line(int y, bool heading) {
    const int width = region_.right - region_.left + 1;
    auto text_of = [&](int index) -> const std::string& {
        const Separators& s = columns_[static_cast<std::size_t>(index)].separators();
        return heading ? s.heading : s.footing;
    };
    std::string line(static_cast<std::size_t>(width),
                     static_cast<char>(fill_of(text_of(layout_.first))));
    for (const auto& p : layout_.placed) {
        const char fill = static_cast<char>(fill_of(text_of(p.index)));
        // The last column's fill runs on to the region's right edge, and a column without a
        // separator starts at the left edge, which covers both margins.
        const int end = p.index == layout_.last ? width : p.x - region_.left + p.width;
        const int from = p.sep_x >= 0 ? p.sep_x - region_.left : 0;
        for (int i = from; i < end; ++i) line[static_cast<std::size_t>(i)] = fill;
    }
    // The texts go on after all the fills, because one longer than its separator reaches into the
    // neighbouring stretches: a text of 3 over a separator of 1 starts at (1 - 3) / 2 = -1, one
    // cell to the left. The bounds check drops what falls outside the region.
    for (const auto& p : layout_.placed) {
        if (p.sep_x < 0) continue;
        const std::string& text = text_of(p.index);
        const int start =
            p.sep_x - region_.left + (p.sep_width - static_cast<int>(text.size())) / 2;
        for (int i = 0; i < static_cast<int>(text.size()); ++i) {
            const int at = start + i;
            if (at >= 0 && at < width)
                line[static_cast<std::size_t>(at)] = text[static_cast<std::size_t>(i)];
        }
    }
    screen_.write(y, region_.left, line, colors_.standard);
}

// Composes the whole row from the cells already read, without touching the table. A row with no
// record still gets its column separators and blanks, which wipes what stood there before.
void Browse::paint_row(int i) {
    Screen& s = screen_;
    const Row& r = rows_[static_cast<std::size_t>(i)];
    const int y = data_top_ + i;
    const int width = region_.right - region_.left + 1;
    // The row's glyphs: the separators are the runtime's own text, each
    // cell's text is in its value's code page.
    std::u32string line(static_cast<std::size_t>(width), U' ');
    auto lay = [&](std::size_t at, std::string_view bytes, CodePage cp) {
        for (std::size_t k = 0; k < bytes.size() && at + k < line.size(); ++k)
            line[at + k] = code_pages::glyph(cp, static_cast<std::uint8_t>(bytes[k]));
    };
    for (const auto& p : layout_.placed) {
        if (p.sep_x >= 0) {
            const std::string& sep =
                columns_[static_cast<std::size_t>(p.index)].separators().column;
            lay(static_cast<std::size_t>(p.sep_x - region_.left), sep, CodePage::Cp437);
        }
        if (!r.filled || static_cast<std::size_t>(p.index) >= r.cells.size()) continue;
        const CellText& c = r.cells[static_cast<std::size_t>(p.index)];
        // A value too long for its column loses its right end, even when right-aligned. A shorter
        // right-aligned one is pushed over: 5 characters in a column of 8 start at offset 3.
        const std::size_t n = std::min(c.text.size(), static_cast<std::size_t>(p.width));
        const int offset = c.right ? p.width - static_cast<int>(n) : 0;
        lay(static_cast<std::size_t>(p.x - region_.left + offset),
            std::string_view(c.text).substr(0, n), c.code_page);
    }
    // Each cell is written once, in its final colour, so that the model
    // changes only where the device has to.
    int lit_from = width, lit_to = width;
    // Both limits start at the region's width, an empty range, so no cell is lit unless this is
    // the highlighted row. The highlight covers the column's full width, blanks included.
    if (i == row_ && hilite_ && layout_.shows(col_)) {
        const PlacedColumn& p = layout_.at(col_);
        lit_from = p.x - region_.left;
        lit_to = lit_from + p.width;
    }
    for (int k = 0; k < width; ++k) {
        const Attr a = k >= lit_from && k < lit_to ? colors_.enhanced : colors_.standard;
        s.put(y, region_.left + k, Cell{line[static_cast<std::size_t>(k)], a});
    }
}

} // namespace rt::browse
