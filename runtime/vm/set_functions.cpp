// SET() and __SETCENTURY().
#include "vm/set_functions.hpp"

#include "vm/vm.hpp"

namespace rt {

Value SET(int n, const Value& v) {
    if (n <= 0 || n >= set::Count) return Value();
    return Vm::current().settings().set(n, v);
}

bool SETCENTURY(const Value& on) {
    Settings& s = Vm::current().settings();
    bool previous = s.century();
    if (on.is_logical()) s.set_century(on.logical());
    else if (on.is_string()) {
        std::string u = symbol_name(on.string());
        if (u == "ON") s.set_century(true);
        else if (u == "OFF") s.set_century(false);
    }
    return previous;
}

} // namespace rt
