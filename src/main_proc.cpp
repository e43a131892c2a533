// MAIN: the start procedure. Fixes the settings the rest relies on, sets the
// screen to 25 x 80, opens the item table, draws the title bar and the first
// status text, and after the work is done closes the table and leaves a
// cleared screen in the default colours.
#include "routines.hpp"

#include "browse_setup.hpp"

#include "dbf/workarea.hpp"
#include "names.hpp"
#include "term/output.hpp"
#include "text/strings.hpp"
#include "vm/set_functions.hpp"
#include "vm/settings.hpp"

namespace varneli {

rt::Value MAIN(const rt::Args&) {
    at();
    rt::SCROLL();
    rt::SETPOS(0, 0);
    at();
    rt::SETCOLOR("");
    at();
    rt::SET(rt::set::Scoreboard, rt::Value("off"));
    at();
    rt::SETCENTURY(rt::Value("on"));
    at();
    rt::SET(rt::set::Deleted, rt::Value("on"));
    at();
    rt::SETMODE(25, 80);
    at();
    rt::DBUSEAREA(true, rt::Value(), text::TableName, rt::Value(), false, false);
    at();
    status(text::KeyHint);
    at();
    rt::DEVPOS(0, 0);
    at();
    rt::DEVOUT(rt::Value(rt::PADC(text::Title, rt::MAXCOL() + 1)), color::Title);
    at();
    rt::DEVPOS(1, 0);
    at();
    rt::DEVOUT(rt::Value(rt::REPLICATE(" ", rt::MAXCOL() + 1)), color::Bar);
    at();
    run_browse();
    at();
    rt::DBCLOSEALL();
    at();
    rt::SETCOLOR("");
    at();
    rt::SCROLL();
    rt::SETPOS(0, 0);
    return rt::Value();
}

} // namespace varneli
