// The default error handler: the alert box with the error text and the
// choices the error allows (Quit, then Retry, then Default); ESC shows it
// again. Quit, or any error while alerts are off (NOALERT), unwinds the run
// with the error text and the call trace for the error stream.
#pragma once

#include "vm/error.hpp"
#include "vm/vm.hpp"

#include <string>

namespace rt {

// Installs the default handler in `vm`, which outlives it.
void install_default_error_handler(Vm& vm, bool alerts_on);

// The text that Quit writes: the error text with its OS line after a blank,
// then one "Called from" line per active routine of `vm`, innermost first.
std::string quit_message(const Error& e, const Vm& vm);

} // namespace rt
