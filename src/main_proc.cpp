// MAIN: the start procedure. Fixes the settings the rest relies on, sets the
// screen to 25 x 80, opens the item table, draws the title bar and the first
// status text, runs the item browse, and after the work is done closes the
// table and leaves a cleared screen in the default colours.
//
// The browse's set-up is MAIN's own work and stands in this file, so that
// the line the call trace shows for MAIN is a line of this file.
#include "routines.hpp"

#include "browse/dbedit.hpp"
#include "colors.hpp"
#include "dbf/workarea.hpp"
#include "grid_description.hpp"
#include "status_line.hpp"
#include "symbols.hpp"
#include "term/keyboard.hpp"
#include "term/keys.hpp"
#include "term/output.hpp"
#include "text/strings.hpp"
#include "texts.hpp"
#include "vm/set_functions.hpp"
#include "vm/settings.hpp"

namespace varneli {

namespace {

// The grid's description in private variables of MAIN (the separators, then
// the columns), the browse colour, the starting key Ctrl+PgDn, which opens
// the grid on its last record, and the DBEDIT call.
void run_browse(rt::Vm& vm) {
    const GridDescription grid = grid_description();
    vm.private_create(var::HeadingSeparator, rt::Value(grid.heading_separator));
    vm.private_create(var::ColumnSeparator, rt::Value(grid.column_separator));
    vm.private_create(var::FootingSeparator, rt::Value(grid.footing_separator));
    vm.private_create(var::Fields, grid.fields);
    vm.private_create(var::Headings, grid.headings);
    vm.private_create(var::Pictures, grid.pictures);
    rt::SETCOLOR(color::Browse);
    rt::KEYBOARD(std::string(1, static_cast<char>(rt::key::CtrlPgDn)));
    rt::DBEDIT(grid.top, grid.left, grid.bottom, grid.right(), vm.read_name(var::Fields),
               rt::Value(std::string(routine::CallbackText)), vm.read_name(var::Pictures),
               vm.read_name(var::Headings), vm.read_name(var::HeadingSeparator),
               vm.read_name(var::ColumnSeparator), vm.read_name(var::FootingSeparator));
}

} // namespace

rt::Value MAIN(const rt::Args&) {
    rt::SCROLL();
    rt::SETPOS(0, 0);
    rt::SETCOLOR("");
    rt::SET(rt::set::Scoreboard, rt::Value("off"));
    rt::SETCENTURY(rt::Value("on"));
    rt::SET(rt::set::Deleted, rt::Value("on"));
    rt::SETMODE(25, 80);
    rt::DBUSEAREA(true, rt::Value(), text::TableName, rt::Value(), false, false);
    status(text::KeyHint);
    rt::DEVPOS(0, 0);
    rt::DEVOUT(rt::Value(rt::PADC(text::Title, rt::MAXCOL() + 1)), color::Title);
    rt::DEVPOS(1, 0);
    rt::DEVOUT(rt::Value(rt::REPLICATE(" ", rt::MAXCOL() + 1)), color::Bar);
    run_browse(rt::Vm::current());
    rt::DBCLOSEALL();
    rt::SETCOLOR("");
    rt::SCROLL();
    rt::SETPOS(0, 0);
    return rt::Value();
}

} // namespace varneli
