// The item browse as MAIN sets it up: the grid's description in private
// variables, its colour, the starting key, and the DBEDIT call.
#pragma once

namespace varneli {

void run_browse();

} // namespace varneli
