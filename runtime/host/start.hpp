// The process entry of a program on this runtime: the runtime's switches,
// the terminal driver, the run, the exit code.
#pragma once

#include "host/runtime.hpp"

namespace rt {

int start(int argc, char** argv, const ProgramRegistrar& program);

} // namespace rt
