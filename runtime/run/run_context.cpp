// The current run's context, gathered from the run's three objects.
#include "run/run_context.hpp"

namespace rt {

RunContext RunContext::current() {
    return RunContext{Vm::current(), Terminal::current(), Workspace::current()};
}

} // namespace rt
