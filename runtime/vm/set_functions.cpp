// SET() and __SETCENTURY().
#include "vm/set_functions.hpp"

#include "vm/vm.hpp"

namespace rt {

Value SET(int n, const Value& v) {
    // A number outside 1 to 39 answers NIL here, because Settings::set() only asserts the range
    // before it indexes its arrays.
    if (n <= 0 || n >= set::Count) return Value();
    return Vm::current().settings().set(n, v);
}

bool SETCENTURY(const Value& on) {
    Settings& s = Vm::current().settings();
    bool previous = s.century();
    if (auto wanted = on_off(on)) s.set_century(*wanted);
    return previous;
}

} // namespace rt
