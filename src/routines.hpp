// The program's three routines, as the runtime calls them, and their
// registration with the runtime.
#pragma once

#include "vm/vm.hpp"

namespace varneli {

rt::Value MAIN(const rt::Args& args);
rt::Value F_VOR(const rt::Args& args);
rt::Value F_VOR_MSG(const rt::Args& args);

// Registers MAIN, F_VOR and F_VOR_MSG with the runtime.
void register_routines(rt::Vm& vm);

} // namespace varneli
