// A screen as the operator sees it, whole: every cell's character and look
// (colours, bold, reverse) and the cursor, with the text form the golden
// files keep, which a person reads and reviews:
//
//   first_frame: 25 rows x 80 columns, cursor hidden
//   |   ... the characters, one row of the screen per line ...   |
//   colours
//   |   ... one letter per cell ...                              |
//   a: 0/7 black on light grey
//   b: 15/1 bright white on blue
//
// The letters are given in the order they first appear, row by row, so
// the same screen always has the same text; the cursor line says
// "cursor at row R, column C" when it is shown (rows and columns from 0).
//
// Invariants: rows x cols cells, each character a single UTF-8 glyph; a
// cursor position only when the cursor is visible.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace catalogue {

// Colours in the runtime's numbering, 0 black ... 15 bright white, or the
// terminal's own.
inline constexpr int kTerminalColour = -1;

struct Look {
    int fg = 7;
    int bg = 0;
    bool bold = false;
    bool reverse = false;
    bool operator==(const Look&) const = default;
};

struct Cursor {
    int row = 0;
    int col = 0;
    bool operator==(const Cursor&) const = default;
};

struct Picture {
    int rows = 0;
    int cols = 0;
    std::vector<std::string> chars; // rows * cols glyphs, UTF-8
    std::vector<Look> looks;        // rows * cols
    std::optional<Cursor> cursor;   // nothing when hidden

    const std::string& char_at(int row, int col) const { return chars[index(row, col)]; }
    const Look& look_at(int row, int col) const { return looks[index(row, col)]; }
    std::size_t index(int row, int col) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
               static_cast<std::size_t>(col);
    }
    bool operator==(const Picture&) const = default;
};

// A blank picture of that size, light grey on black, cursor hidden.
Picture blank_picture(int rows, int cols);

// The golden file's text of a picture, headed by the case's name.
std::string to_text(const std::string& name, const Picture& p);
// The picture a golden file's text holds; nothing, with the reason in
// `why`, when the text is not one.
std::optional<Picture> from_text(const std::string& text, std::string& why);

// The two pictures side by side, golden on the left, with every row that
// differs marked and a line under it pointing at the cells that differ;
// empty when they are the same.
std::string side_by_side(const Picture& want, const Picture& got);

// Words for a look: "0/7 black on light grey", "7/1 light grey on blue, bold".
std::string look_words(const Look& l);

} // namespace catalogue
