// The process entry of a program on this runtime: the runtime's switches,
// the terminal driver, the run, the exit code.
#pragma once

#include "host/runtime.hpp"

#include <string_view>

namespace rt {

// `program_name` begins the run's own messages on the error stream.
int start(int argc, char** argv, std::string_view program_name, const ProgramRegistrar& program);

} // namespace rt
