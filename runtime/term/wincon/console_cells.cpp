// Cell conversion and the row comparison of the console driver.
#include "term/wincon/console_cells.hpp"

#include "text/cp437.hpp"

namespace rt::wincon {

ConsoleCell console_cell(const Cell& c) {
    // Every glyph of code page 437 lies in the basic plane: one UTF-16 unit.
    return ConsoleCell{static_cast<char16_t>(cp437::to_unicode(c.ch)), c.attr};
}

std::vector<CellRun> changed_runs(int row, const Cell* shown, const Cell* model, int cols) {
    std::vector<CellRun> runs;
    int c = 0;
    while (c < cols) {
        if (shown[c] == model[c]) {
            ++c;
            continue;
        }
        const int first = c;
        while (c < cols && !(shown[c] == model[c]))
            ++c;
        runs.push_back(CellRun{row, first, c - 1});
    }
    return runs;
}

} // namespace rt::wincon
