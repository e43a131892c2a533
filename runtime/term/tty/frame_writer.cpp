// The frame writer's movement, attribute and cell output.
#include "term/tty/frame_writer.hpp"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>

namespace rt::tty {

namespace {

// A one-step string repeated n times, or nothing when that would be long.
std::string repeated(const std::string& step, int n) {
    if (step.empty() || n > 8) return {};
    std::string out;
    for (int i = 0; i < n; ++i) out += step;
    return out;
}

// The shorter of two ways; an empty way does not exist (unless both are).
const std::string& shorter(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return b.size() < a.size() ? b : a;
}

} // namespace

const std::string& FrameWriter::filled(Cap cap, int p1, int p2) const {
    // The parameters a writer fills in are small (a row, a column, a count,
    // a colour), so that the three make one key.
    const std::uint64_t key = static_cast<std::uint64_t>(cap) << 48 |
                              static_cast<std::uint64_t>(static_cast<std::uint32_t>(p1) & 0xFFFFFF)
                                  << 24 |
                              (static_cast<std::uint32_t>(p2) & 0xFFFFFF);
    auto it = filled_.find(key);
    if (it == filled_.end())
        it = filled_
                 .emplace(key, p2 < 0 ? TerminalDescription::with(t_[cap], p1)
                                      : TerminalDescription::with(t_[cap], p1, p2))
                 .first;
    return it->second;
}

// The way to go n steps along one direction: one step n times, a count, or
// a place to go to. A way is filled in only where it could be the shorter:
// its parameters are read by the terminal library, which is not cheap, and
// its shortest form (one digit) is known.
std::string FrameWriter::steps(Cap one, Cap counted, int n, Cap place, int to) const {
    std::string best = repeated(t_[one], n);
    auto may_be_shorter = [&best](const std::string& shortest_form) {
        return best.empty() || shortest_form.size() < best.size();
    };
    if (may_be_shorter(filled(counted, 1))) best = shorter(best, filled(counted, n));
    if (may_be_shorter(filled(place, 0))) best = shorter(best, filled(place, to));
    return best;
}

Palette palette_of(const TerminalDescription& d) {
    const bool ansi = !d[Cap::setaf].empty() && !d[Cap::setab].empty();
    const bool console_order = !d[Cap::setf].empty() && !d[Cap::setb].empty();
    if (!ansi && !console_order) return Palette::Mono;
    if (d.colors >= 16) return Palette::Sixteen;
    if (d.colors >= 8) return Palette::Eight;
    return Palette::Mono;
}

FrameWriter::FrameWriter(TerminalDescription terminal, Glyphs glyphs)
    : t_(std::move(terminal)), glyphs_(std::move(glyphs)), palette_(palette_of(t_)) {
    for (int a = 0; a < 256; ++a)
        colors_[static_cast<std::size_t>(a)] = device_colors(static_cast<Attr>(a), palette_);
}

void FrameWriter::enter(std::string& out) {
    out += t_[Cap::smcup];
    out += t_[Cap::enacs];
    // A paste comes marked, so that its text is never taken for keys.
    out += t_.paste_on;
    entered_ = true;
    row_ = col_ = wraps_to_row_ = -1;
    pen_known_ = false;
    line_drawing_ = Switch::Unknown;
    visibility_ = 1;
}

void FrameWriter::leave(std::string& out) {
    if (!entered_) return;
    const bool own_screen_back = !t_[Cap::rmcup].empty(), clears = !t_[Cap::clear].empty();
    // A terminal that can do neither is blanked cell by cell.
    const bool blanked = !own_screen_back && !clears && device_rows_ > 0;
    if (blanked) blank_beyond(0, 0, device_rows_, cols_, out);
    if (!pen_known_ || !(pen_ == Pen{})) out += t_[Cap::sgr0];
    if (line_drawing_ != Switch::Off) out += t_[Cap::rmacs];
    if (visibility_ != 1) out += t_[Cap::cnorm];
    out += t_.paste_off;
    pen_ = Pen{};
    pen_known_ = true;
    if (own_screen_back)
        out += t_[Cap::rmcup];
    else if (clears)
        out += t_[Cap::clear];
    else if (blanked)
        move_to(0, 0, out);
    entered_ = false;
    row_ = col_ = wraps_to_row_ = -1;
    pen_ = Pen{};
    pen_known_ = true;
    line_drawing_ = Switch::Off;
    visibility_ = 1;
}

std::string FrameWriter::restore_bytes() const {
    return t_[Cap::sgr0] + t_[Cap::rmacs] + t_[Cap::cnorm] + t_.paste_off +
           (t_[Cap::rmcup].empty() ? t_[Cap::clear] : t_[Cap::rmcup]);
}

void FrameWriter::bell(std::string& out) const {
    out += t_[Cap::bel].empty() ? t_[Cap::flash] : t_[Cap::bel];
}

std::string FrameWriter::movement(int row, int col) const {
    auto absolute = [&] {
        std::string best = filled(Cap::cup, row, col);
        if (row == 0 && col == 0) best = shorter(best, t_[Cap::home]);
        return best;
    };
    if (row_ < 0 || col_ < 0) return absolute();

    std::string vertical;
    if (row > row_)
        vertical = steps(Cap::cud1, Cap::cud, row - row_, Cap::vpa, row);
    else if (row < row_)
        vertical = steps(Cap::cuu1, Cap::cuu, row_ - row, Cap::vpa, row);
    if (row != row_ && vertical.empty()) return absolute();

    std::string horizontal;
    // A one-byte carriage return: no other way to the row's start is shorter.
    const bool by_return = col == 0 && col_ > 0 && t_[Cap::cr].size() == 1;
    if (by_return)
        horizontal = t_[Cap::cr];
    else if (col > col_)
        horizontal = steps(Cap::cuf1, Cap::cuf, col - col_, Cap::hpa, col);
    else if (col < col_)
        horizontal = steps(Cap::cub1, Cap::cub, col_ - col, Cap::hpa, col);
    if (col != col_ && horizontal.empty() && t_[Cap::cr].empty()) return absolute();
    // From the row's start: a carriage return, then forward.
    if (col < col_ && !t_[Cap::cr].empty() && !by_return) {
        std::string from_start = t_[Cap::cr];
        if (col > 0) {
            const std::string forward = steps(Cap::cuf1, Cap::cuf, col, Cap::hpa, col);
            from_start = forward.empty() ? std::string{} : from_start + forward;
        }
        horizontal = shorter(horizontal, from_start);
    }
    if (col != col_ && horizontal.empty()) return absolute();
    const std::string relative = vertical + horizontal;
    // No placing is shorter than its one-digit form.
    const std::string& shortest_absolute = row == 0 && col == 0
                                               ? shorter(filled(Cap::cup, 0, 0), t_[Cap::home])
                                               : filled(Cap::cup, 0, 0);
    if (relative.size() < shortest_absolute.size()) return relative;
    return shorter(absolute(), relative);
}

void FrameWriter::move_to(int row, int col, std::string& out) {
    wraps_to_row_ = -1;
    if (row == row_ && col == col_) return;
    // A terminal that cannot move in an attribute moves in its own.
    if (!t_.move_in_standout && (!pen_known_ || !(pen_ == Pen{}))) reset_pen(out);
    out += movement(row, col);
    row_ = row;
    col_ = col;
}

void FrameWriter::reset_pen(std::string& out) {
    out += t_[Cap::sgr0];
    pen_ = Pen{};
    pen_known_ = true;
    // The reset may or may not switch the line-drawing set off.
    if (!t_[Cap::rmacs].empty() && t_[Cap::sgr0].find(t_[Cap::rmacs]) != std::string::npos)
        line_drawing_ = Switch::Off;
    else if (line_drawing_ == Switch::On)
        line_drawing_ = Switch::Unknown;
}

void FrameWriter::set_pen(const DeviceColors& to, std::string& out) {
    if (pen_known_ && pen_.colors == to) return;
    const DeviceColors& now = pen_.colors;
    // Bold and reverse have no switch of their own to end them, and the
    // terminal's own colours come back only with the reset.
    if (!pen_known_ || (now.bold && !to.bold) || (now.reverse && !to.reverse) ||
        (to.fg < 0 && now.fg >= 0) || (to.bg < 0 && now.bg >= 0))
        reset_pen(out);
    if (to.bold && !pen_.colors.bold) out += t_[Cap::bold];
    if (to.reverse && !pen_.colors.reverse) out += t_[Cap::rev];
    const bool ansi = !t_[Cap::setaf].empty() && !t_[Cap::setab].empty();
    if (to.fg >= 0 && to.fg != pen_.colors.fg)
        out += ansi ? filled(Cap::setaf, to.fg) : filled(Cap::setf, ansi_of(to.fg));
    if (to.bg >= 0 && to.bg != pen_.colors.bg)
        out += ansi ? filled(Cap::setab, to.bg) : filled(Cap::setb, ansi_of(to.bg));
    pen_.colors = to;
}

void FrameWriter::set_line_drawing(bool on, std::string& out) {
    if (on && line_drawing_ != Switch::On) {
        out += t_[Cap::smacs];
        line_drawing_ = Switch::On;
    } else if (!on && line_drawing_ != Switch::Off) {
        out += t_[Cap::rmacs];
        line_drawing_ = Switch::Off;
    }
}

void FrameWriter::put(const Cell& c, std::string& out) {
    set_pen(colors_[c.attr], out);
    const Glyph& g = glyphs_.of(c);
    set_line_drawing(g.line_drawing, out);
    out += g.bytes;
    advance(1);
}

void FrameWriter::advance(int cells) {
    col_ += cells;
    if (col_ < cols_) return;
    // At the last column terminals differ on where the cursor is now.
    wraps_to_row_ = t_.auto_margins && row_ >= 0 ? row_ + 1 : -1;
    row_ = col_ = -1;
}

void FrameWriter::put_cells(const Screen& screen, int row, int first, int last, std::string& out) {
    for (int c = first; c <= last;) {
        const Cell& cell = screen.at(row, c);
        if (!Glyphs::is_plain(cell.ch)) {
            put(cell, out);
            ++c;
            continue;
        }
        // Most of a frame is printable ASCII, which is itself on every
        // terminal: a stretch of it in the same colours needs only its
        // bytes, and no look in the glyph table.
        const DeviceColors& colors = colors_[cell.attr];
        set_pen(colors, out);
        set_line_drawing(false, out);
        int end = c + 1;
        while (end <= last) {
            const Cell& next = screen.at(row, end);
            if (!Glyphs::is_plain(next.ch) || !(colors_[next.attr] == colors)) break;
            ++end;
        }
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(end - c));
        char* byte = out.data() + at;
        for (int k = c; k < end; ++k) *byte++ = static_cast<char>(screen.at(row, k).ch);
        advance(end - c);
        c = end;
    }
}

// The bottom-right cell: written where the wrap waits or where the margins
// can be switched off; otherwise written one column to the left and pushed
// into place by inserting the cell before it.
void FrameWriter::put_bottom_right(const Cell& last, const Cell& before, int row, int col,
                                   std::string& out) {
    if (!t_.auto_margins || t_.wrap_waits) {
        put(last, out);
        return;
    }
    if (!t_[Cap::rmam].empty() && !t_[Cap::smam].empty()) {
        out += t_[Cap::rmam];
        put(last, out);
        out += t_[Cap::smam];
        return;
    }
    const bool can_insert = !t_[Cap::ich1].empty() || !t_[Cap::ich].empty() ||
                            (!t_[Cap::smir].empty() && !t_[Cap::rmir].empty());
    if (col == 0 || !can_insert) return; // left as it is rather than scroll the screen
    move_to(row, col - 1, out);
    put(last, out);
    move_to(row, col - 1, out);
    if (!t_[Cap::smir].empty() && !t_[Cap::rmir].empty() && t_[Cap::ich1].empty() &&
        t_[Cap::ich].empty()) {
        out += t_[Cap::smir];
        put(before, out);
        out += t_[Cap::rmir];
    } else {
        out += !t_[Cap::ich1].empty() ? t_[Cap::ich1] : filled(Cap::ich, 1);
        put(before, out);
    }
    row_ = col_ = wraps_to_row_ = -1;
}

bool FrameWriter::reprint_gap(const Screen& screen, int row, int first, std::string& out) {
    if (row != row_ || col_ < 0 || first <= col_ || first - col_ > 8) return false;
    const std::size_t move_cost = movement(row, first).size();
    std::string again;
    for (int c = col_; c < first; ++c) {
        const Cell& cell = screen.at(row, c);
        const Glyph& g = glyphs_.of(cell);
        const bool same_switch =
            g.line_drawing ? line_drawing_ == Switch::On : line_drawing_ == Switch::Off;
        if (!pen_known_ || !(colors_[cell.attr] == pen_.colors) || !same_switch) return false;
        again += g.bytes;
        if (again.size() >= move_cost) return false;
    }
    out += again;
    col_ = first;
    return true;
}

void FrameWriter::show_cursor(const ShownCursor& cursor, std::string& out) {
    if (cursor.visible) move_to(cursor.row, cursor.col, out);
    const int want = !cursor.visible ? 0 : cursor.shape == CursorShape::Normal ? 1 : 2;
    if (want == visibility_) return;
    if (want == 0 && !t_[Cap::civis].empty())
        out += t_[Cap::civis];
    else if (want == 2 && !t_[Cap::cvvis].empty()) {
        // terminfo has cnorm undo civis; cvvis only makes a shown cursor
        // very visible, and alone leaves a hidden one hidden where it is no
        // more than a look (tmux's and screen's \E[34l) or where the terminal
        // takes one mode of it (libvterm of xterm's \E[?12;25h).
        if (visibility_ == 0) out += t_[Cap::cnorm];
        out += t_[Cap::cvvis];
    } else if (want != 0 && !t_[Cap::cnorm].empty())
        out += t_[Cap::cnorm];
    else
        return;
    visibility_ = want;
}

DeviceColors FrameWriter::cleared_colors(const Screen& screen, int rows, int cols) const {
    const DeviceColors own = Pen{}.colors;
    if (!t_.erases_in_colors || palette_ == Palette::Mono) return own;
    // A clear leaves neither bold nor reverse behind.
    // The clear fills the whole device; the blanks counted are those of the
    // screen where it lies on the device (a terminal larger than the
    // screen shows the clear's blanks beyond it).
    std::array<int, 256> blanks{};
    for (int r = 0; r < std::min(rows, screen.rows()); ++r)
        for (int c = 0; c < std::min(cols, screen.cols()); ++c)
            if (const Cell& cell = screen.at(r, c); cell.ch == U' ') ++blanks[cell.attr];
    int most = 0;
    DeviceColors chosen = own;
    for (std::size_t a = 0; a < blanks.size(); ++a)
        if (blanks[a] > most && !colors_[a].bold && !colors_[a].reverse) {
            most = blanks[a];
            chosen = colors_[a];
        }
    return chosen;
}

void FrameWriter::write(const FrameChanges& changes, const Screen& screen, int device_rows,
                        int device_cols, std::string& out) {
    device_rows_ = device_rows;
    cols_ = device_cols;
    // The part of the device the screen covers; a clear blanks the rest.
    const int rows = std::min(screen.rows(), device_rows),
              cols = std::min(screen.cols(), device_cols);
    DeviceColors cleared{};
    const bool by_clear = changes.cleared && !t_[Cap::clear].empty();
    if (changes.cleared && !by_clear) {
        // No way to clear: every cell is written, and the device's cells
        // beyond the screen are blanked one by one.
        blank_beyond(rows, cols, device_rows, device_cols, out);
    } else if (by_clear) {
        cleared = cleared_colors(screen, rows, cols);
        if (cleared == Pen{}.colors) {
            if (!pen_known_ || !(pen_ == Pen{})) reset_pen(out);
        } else {
            set_pen(cleared, out);
        }
        out += t_[Cap::clear];
        row_ = col_ = 0;
        wraps_to_row_ = -1;
    }
    if (changes.shift) shift(*changes.shift, device_rows, out);
    for (const CellRun& run : changes.runs)
        write_run(screen, run, device_rows, device_cols, by_clear ? &cleared : nullptr, out);
    if (changes.cursor_changed || changes.cleared || !changes.runs.empty())
        show_cursor(changes.cursor, out);
}

std::string FrameWriter::times(Cap one, Cap counted, int n) const {
    std::string each;
    if (!t_[one].empty())
        for (int i = 0; i < n; ++i) each += t_[one];
    return shorter(each, filled(counted, n));
}

// The band scrolled inside a scroll region set around it (none for the
// whole screen), from its bottom row up or its top row down. The cursor's
// place is unknown once a region is set.
std::string FrameWriter::shift_by_region(const RowShift& s, int device_rows) const {
    const int n = std::abs(s.by);
    const std::string scrolls =
        s.by < 0 ? times(Cap::ind, Cap::indn, n) : times(Cap::ri, Cap::rin, n);
    const bool whole = s.top == 0 && s.bottom == device_rows - 1;
    if (scrolls.empty() || (!whole && t_[Cap::csr].empty())) return {};
    const int from = s.by < 0 ? s.bottom : s.top;
    if (whole) return movement(from, 0) + scrolls;
    return filled(Cap::csr, s.top, s.bottom) + filled(Cap::cup, from, 0) + scrolls +
           filled(Cap::csr, 0, device_rows - 1);
}

// Up: the band's top rows deleted, which pulls up everything below, and as
// many blank ones inserted under the band to push the rest back; down: the
// band's bottom rows deleted and blank ones inserted at its top. At the
// screen's bottom nothing below needs pushing back.
std::string FrameWriter::shift_by_lines(const RowShift& s, int device_rows) const {
    const int n = std::abs(s.by);
    const std::string remove = times(Cap::dl1, Cap::dl, n), add = times(Cap::il1, Cap::il, n);
    if (remove.empty() || add.empty()) return {};
    const bool at_bottom = s.bottom == device_rows - 1;
    const int below = s.bottom - n + 1;
    if (s.by < 0) {
        std::string out = movement(s.top, 0) + remove;
        if (!at_bottom) out += filled(Cap::cup, below, 0) + add;
        return out;
    }
    if (at_bottom) return movement(s.top, 0) + add;
    return movement(below, 0) + remove + filled(Cap::cup, s.top, 0) + add;
}

std::optional<int> FrameWriter::shift_cost(int rows) const {
    if (rows < 4) return std::nullopt;
    const bool region = !t_[Cap::csr].empty() && !(t_[Cap::ind].empty() && t_[Cap::indn].empty()) &&
                        !(t_[Cap::ri].empty() && t_[Cap::rin].empty());
    const bool lines = !(t_[Cap::dl1].empty() && t_[Cap::dl].empty()) &&
                       !(t_[Cap::il1].empty() && t_[Cap::il].empty());
    if (!region && !lines) return std::nullopt;
    // A band in the middle of the screen, from a cursor somewhere else.
    FrameWriter probe(*this);
    probe.row_ = probe.col_ = -1;
    const RowShift middle{1, rows - 2, -1};
    const std::string a = probe.shift_by_region(middle, rows),
                      b = probe.shift_by_lines(middle, rows);
    return static_cast<int>(shorter(a, b).size());
}

void FrameWriter::shift(const RowShift& s, int device_rows, std::string& out) {
    // A terminal that cannot move in an attribute cannot scroll in one
    // either.
    if (!t_.move_in_standout && (!pen_known_ || !(pen_ == Pen{}))) reset_pen(out);
    out += shorter(shift_by_region(s, device_rows), shift_by_lines(s, device_rows));
    row_ = col_ = wraps_to_row_ = -1;
}

void FrameWriter::blank_beyond(int rows, int cols, int device_rows, int device_cols,
                               std::string& out) {
    const Cell blank{};
    for (int r = 0; r < device_rows; ++r) {
        const int first = r < rows ? cols : 0;
        if (first >= device_cols) continue;
        move_to(r, first, out);
        for (int c = first; c < device_cols; ++c) {
            if (r == device_rows - 1 && c == device_cols - 1)
                put_bottom_right(blank, blank, r, c, out);
            else
                put(blank, out);
        }
    }
}

void FrameWriter::write_run(const Screen& screen, const CellRun& run, int device_rows,
                            int device_cols, const DeviceColors* cleared, std::string& out) {
    if (cleared == nullptr) {
        write_cells(screen, run.row, run.first, run.last, device_rows, device_cols, out);
        return;
    }
    // Blanks the clear shows are passed over where that is longer than a
    // movement, and left out at the end of the run.
    constexpr int kLongerThanAMove = 6;
    auto shown_by_clear = [&](int c) {
        const Cell& cell = screen.at(run.row, c);
        return cell.ch == U' ' && colors_[cell.attr] == *cleared;
    };
    int c = run.first;
    while (c <= run.last) {
        while (c <= run.last && shown_by_clear(c)) ++c;
        if (c > run.last) return;
        int end = c, blanks = 0;
        for (int k = c; k <= run.last; ++k) {
            if (!shown_by_clear(k)) {
                blanks = 0;
                end = k;
            } else if (++blanks > kLongerThanAMove) {
                break;
            }
        }
        write_cells(screen, run.row, c, end, device_rows, device_cols, out);
        c = end + 1;
    }
}

void FrameWriter::write_cells(const Screen& screen, int row, int first, int last, int device_rows,
                              int device_cols, std::string& out) {
    if (first == 0 && row == wraps_to_row_) {
        row_ = row;
        col_ = 0;
        wraps_to_row_ = -1;
    } else if (!reprint_gap(screen, row, first, out)) {
        move_to(row, first, out);
    }
    const bool corner = row == device_rows - 1 && last == device_cols - 1;
    put_cells(screen, row, first, corner ? last - 1 : last, out);
    if (corner) put_bottom_right(screen.at(row, last), screen.at(row, last - 1), row, last, out);
}

} // namespace rt::tty
