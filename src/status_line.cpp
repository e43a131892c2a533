// F_VOR_MSG: a message across the last row, centred, black on light grey,
// with the cursor left exactly where it was found (the browse and the edit
// field both rely on it).
#include "status_line.hpp"

#include "colors.hpp"
#include "routines.hpp"
#include "symbols.hpp"
#include "term/output.hpp"
#include "text/strings.hpp"

namespace varneli {

rt::Value F_VOR_MSG(const rt::Args& args) {
    std::string message = rt::PCOUNT().number().as_integer() == 0 || !args[0].is_string()
                              ? std::string()
                              : args[0].string();
    int row = rt::ROW();
    int col = rt::COL();
    rt::DEVPOS(rt::MAXROW(), 0);
    rt::DEVOUT(rt::Value(rt::PADC(message, rt::MAXCOL() + 1)), color::Status);
    rt::SETPOS(row, col);
    return rt::Value();
}

void status(std::string_view text, rt::CallSite at) {
    rt::Vm::current().call(routine::StatusLine, {rt::Value(std::string(text))}, at);
}

} // namespace varneli
