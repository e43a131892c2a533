// What the console driver writes: the screen model's cells as console cells
// (a UTF-16 glyph and an attribute word), and which runs of a row differ
// from what the console was last given. Pure, so that both are checked
// without a console.
//
// Invariants: a cell's glyph is the code page 437 glyph of its byte, never
// the byte, so no byte of the table ever reaches the console as a control
// character; the attribute is the model's attribute byte unchanged
// (foreground + 16 x background is the console's own layout, the background
// intensity bit included); runs cover exactly the changed cells.
#pragma once

#include "term/screen.hpp"

#include <cstdint>
#include <vector>

namespace rt::wincon {

struct ConsoleCell {
    char16_t glyph = u' ';
    std::uint16_t attribute = 0x07;
    bool operator==(const ConsoleCell&) const = default;
};

ConsoleCell console_cell(const Cell& c);

// A run of changed cells in one row, columns first..last inclusive.
struct CellRun {
    int row = 0;
    int first = 0;
    int last = 0;
    bool operator==(const CellRun&) const = default;
};

// The runs of row `row` where `model` differs from `shown`, the cells the
// console was last given for that row (`cols` of each, from column 0).
std::vector<CellRun> changed_runs(int row, const Cell* shown, const Cell* model, int cols);

} // namespace rt::wincon
