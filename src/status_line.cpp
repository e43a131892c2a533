// F_VOR_MSG: a message across the last row, centred, black on light grey,
// with the cursor left exactly where it was found (the browse and the edit
// field both rely on it).
#include "routines.hpp"

#include "names.hpp"
#include "term/output.hpp"
#include "text/strings.hpp"

namespace varneli {

rt::Value F_VOR_MSG(const rt::Args& args) {
    at();
    std::string message = rt::PCOUNT().number().as_integer() == 0 || !args[0].is_string()
                              ? std::string()
                              : args[0].string();
    at();
    int row = rt::ROW();
    int col = rt::COL();
    at();
    rt::DEVPOS(rt::MAXROW(), 0);
    at();
    rt::DEVOUT(rt::Value(rt::PADC(message, rt::MAXCOL() + 1)), color::Status);
    at();
    rt::SETPOS(row, col);
    return rt::Value();
}

} // namespace varneli
