// The program's three routines, as the runtime calls them.
#pragma once

#include "vm/vm.hpp"

namespace varneli {

rt::Value MAIN(const rt::Args& args);
rt::Value F_VOR(const rt::Args& args);
rt::Value F_VOR_MSG(const rt::Args& args);

// Writes `text` on the status line through F_VOR_MSG.
void status(std::string_view text);

} // namespace varneli
