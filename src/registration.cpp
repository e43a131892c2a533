// The program's symbol table entries.
#include "names.hpp"
#include "routines.hpp"

namespace varneli {

void register_routines(rt::Vm& vm) {
    vm.register_routine(routine::Main, MAIN);
    vm.register_routine(routine::Callback, F_VOR);
    vm.register_routine(routine::StatusLine, F_VOR_MSG);
}

void status(std::string_view text) {
    rt::Vm::current().call(routine::StatusLine, {rt::Value(std::string(text))});
}

} // namespace varneli
