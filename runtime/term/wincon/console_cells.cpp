// Cell conversion of the console driver.
#include "term/wincon/console_cells.hpp"

#include "text/cp437.hpp"

namespace rt::wincon {

ConsoleCell console_cell(const Cell& c) {
    // Every glyph of code page 437 lies in the basic plane: one UTF-16 unit.
    return ConsoleCell{static_cast<char16_t>(cp437::to_unicode(c.ch)), c.attr};
}

} // namespace rt::wincon
