// The program's symbol table entries.
#include "routines.hpp"
#include "symbols.hpp"

namespace varneli {

void register_routines(rt::Vm& vm) {
    vm.register_routine(routine::Main, MAIN);
    vm.register_routine(routine::Callback, F_VOR);
    vm.register_routine(routine::StatusLine, F_VOR_MSG);
    // The title on row 0 and the grid from row 3 down to the last row: its
    // headings, their separator line, one record and the footing line, which
    // shares the last row with the status line; the grid's columns run from
    // column 1 to one before the last.
    vm.require_screen({7, 3});
}

} // namespace varneli
