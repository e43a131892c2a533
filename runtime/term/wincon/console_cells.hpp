// What the console driver writes: the screen model's cells as console cells
// (a UTF-16 glyph and an attribute word), the one place where a cell's
// character becomes the console's. Pure, so that it is checked without a
// console.
//
// Invariants: a cell's glyph is the model's glyph (one a code page shows
// for a byte, never a control character), so no byte of the table ever
// reaches the console as a control character; the attribute is the model's attribute byte unchanged
// (foreground + 16 x background is the console's own layout, the background
// intensity bit included).
#pragma once

#include "term/screen.hpp"

#include <cstdint>

namespace rt::wincon {

struct ConsoleCell {
    char16_t glyph = u' ';
    std::uint16_t attribute = 0x07;
    bool operator==(const ConsoleCell&) const = default;
};

ConsoleCell console_cell(const Cell& c);

} // namespace rt::wincon
