// The bytes that bring a terminal from what it shows to the screen model,
// built from the terminal's description: the changed runs of the shown
// frame with the shortest cursor movement the description offers, the
// attributes set only where they change, the cursor's place and visibility
// last. Pure: it appends to a buffer that the driver sends in one write.
//
// The writer keeps what it knows of the terminal between two frames: the
// cursor's place (unknown after a write into the last column, where
// terminals differ; but on one with automatic margins the next character
// printed lands at the start of the next row either way, so a run there
// follows without a movement), the attributes in force, the line-drawing
// set's switch and the cursor's visibility. Nothing is reset at the end of
// a frame; the next frame starts from what the last one left.
//
// A frame drawn on a cleared screen leaves out the blanks that the clear
// already shows: those in the terminal's own colours, or, where clearing
// fills with the colours in force, those in the colours most of the blanks
// have, which are then set before the clear. A terminal that cannot clear
// has every cell written instead, and its cells beyond the screen blanked.
//
// Rows that the shown frame found shifted are moved on the terminal first,
// by whichever way is shorter: the scroll region with its scrolls, or lines
// deleted and inserted; the rows the shift leaves behind come with the runs.
//
// Invariants: no byte of a cell's character reaches the terminal but its
// glyph's (glyphs.hpp); the bottom-right cell of the terminal is written
// without scrolling it (the wrap that waits, auto margins switched off, an
// insert, or not at all on a terminal that has none of them); leave() gives
// back the terminal's own attributes, character set and cursor.
#pragma once

#include "term/color.hpp"
#include "term/shown_frame.hpp"
#include "term/tty/color_map.hpp"
#include "term/tty/glyphs.hpp"
#include "term/tty/terminal_description.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace rt::tty {

// The palette a description offers: 16 colours or more, 8, or none.
Palette palette_of(const TerminalDescription& d);

class FrameWriter {
  public:
    FrameWriter() = default;
    FrameWriter(TerminalDescription terminal, Glyphs glyphs);

    Palette palette() const { return palette_; }
    // Whether the highlight stands apart from the cells around it: colours,
    // or without them bold or reverse video (palette Mono turns a highlight
    // into the one and the cells of a light background into the other).
    bool shows_highlight() const {
        return palette_ != Palette::Mono || !t_[Cap::bold].empty() || !t_[Cap::rev].empty();
    }

    // What shifting a band of rows costs on this terminal, in bytes, on a
    // screen of `rows` rows; nothing when the description offers no way to
    // shift any band (a scroll region with its scrolls both ways, or lines
    // inserted and deleted).
    std::optional<int> shift_cost(int rows) const;

    // The terminal taken over: its alternate screen where it has one, the
    // line-drawing set made ready where the glyphs use it, pastes marked
    // where it can mark them.
    void enter(std::string& out);
    // The terminal given back: its attributes, character set, a visible
    // cursor and unmarked pastes, then its own screen (or, without an alternate screen, a
    // cleared one with the cursor at the top: by the terminal's clear, or,
    // on one without, written blank).
    void leave(std::string& out);

    // Everything leave() may send, whatever the writer knows: for a fault
    // handler that gives the terminal back without the writer.
    std::string restore_bytes() const;

    // The bytes of one show: `changes` as the shown frame reported them for
    // `screen`, on a terminal of device_rows x device_cols.
    void write(const FrameChanges& changes, const Screen& screen, int device_rows, int device_cols,
               std::string& out);

    // The audible bell, or the visible one.
    void bell(std::string& out) const;

  private:
    struct Pen {
        DeviceColors colors{-1, -1, false, false}; // the terminal's own
        bool operator==(const Pen&) const = default;
    };
    enum class Switch { Off, On, Unknown };

    // A string with its parameters filled in (p2 < 0: one parameter), kept
    // once made: the library interprets the string each time it is asked.
    const std::string& filled(Cap cap, int p1, int p2 = -1) const;
    std::string steps(Cap one, Cap counted, int n, Cap place, int to) const;
    void move_to(int row, int col, std::string& out);
    std::string movement(int row, int col) const;
    void set_pen(const DeviceColors& to, std::string& out);
    void reset_pen(std::string& out);
    void set_line_drawing(bool on, std::string& out);
    void put(const Cell& c, std::string& out);
    // The colours a clear leaves on the screen: for `screen`, the ones set
    // before it.
    DeviceColors cleared_colors(const Screen& screen, int rows, int cols) const;
    // A changed run; on a cleared screen without the blanks the clear shows.
    void write_run(const Screen& screen, const CellRun& run, int device_rows, int device_cols,
                   const DeviceColors* cleared, std::string& out);
    void write_cells(const Screen& screen, int row, int first, int last, int device_rows,
                     int device_cols, std::string& out);
    // Cells first..last of a row, none of them the bottom-right one.
    void put_cells(const Screen& screen, int row, int first, int last, std::string& out);
    void advance(int cells);
    // The bottom-right cell `last` at row, col; `before` is the cell left of it.
    void put_bottom_right(const Cell& last, const Cell& before, int row, int col, std::string& out);
    // The device's cells beyond the first rows x cols, blank.
    void blank_beyond(int rows, int cols, int device_rows, int device_cols, std::string& out);
    // Cells row..first-1 already shown that can be sent again instead of a
    // movement, when that is shorter: appended to `out`, true when done.
    bool reprint_gap(const Screen& screen, int row, int first, std::string& out);
    void show_cursor(const ShownCursor& cursor, std::string& out);
    // A shift made with the scroll region, or with lines deleted and
    // inserted; empty where the description has not what it needs.
    std::string shift_by_region(const RowShift& shift, int device_rows) const;
    std::string shift_by_lines(const RowShift& shift, int device_rows) const;
    // n times a string of one step, or the counted one, the shorter.
    std::string times(Cap one, Cap counted, int n) const;
    // Makes the shift on the terminal.
    void shift(const RowShift& shift, int device_rows, std::string& out);

    TerminalDescription t_;
    // The filled-in strings by capability and parameters.
    mutable std::unordered_map<std::uint64_t, std::string> filled_;
    Glyphs glyphs_;
    Palette palette_ = Palette::Mono;
    std::array<DeviceColors, 256> colors_{}; // per attribute

    int row_ = -1, col_ = -1; // the terminal's cursor; -1: unknown
    int wraps_to_row_ = -1; // where the next character printed lands at column 0; -1: nowhere known
    int device_rows_ = 0, cols_ = 0; // the device's size at the last write
    Pen pen_{};
    bool pen_known_ = false;
    Switch line_drawing_ = Switch::Off;
    int visibility_ = 1; // 0 hidden, 1 normal, 2 very visible
    bool entered_ = false;
};

} // namespace rt::tty
