// Writing on the status line from the program's other routines.
#pragma once

#include "vm/call_site.hpp"

#include <string_view>

namespace varneli {

// Writes `text` on the status line through F_VOR_MSG, called by name from
// the line `at` of the routine that asks.
void status(std::string_view text, rt::CallSite at = rt::CallSite::here());

} // namespace varneli
