// Cell conversion of the console driver.
#include "term/wincon/console_cells.hpp"

namespace rt::wincon {

ConsoleCell console_cell(const Cell& c) {
    // Every glyph of the code pages lies in the basic plane: one UTF-16 unit.
    return ConsoleCell{static_cast<char16_t>(c.ch), c.attr};
}

} // namespace rt::wincon
