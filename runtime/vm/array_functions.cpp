// AADD, ATAIL and message sends.
#include "vm/array_functions.hpp"

#include "vm/vm.hpp"

namespace rt {

Value AADD(const Value& array, const Value& v) {
    // Anything but an array is left alone, and `v` still comes back.
    if (array.is_array()) array.array()->push_back(v);
    return v;
}

Value ATAIL(const Value& array) {
    // NIL also when the value is no array.
    if (!array.is_array() || array.array()->empty()) return Value();
    return array.array()->back();
}

Value send(const Value& object, std::string_view message, const std::vector<Value>& args,
           CallSite at) {
    // Entered before the message goes out, so an error in the send finds the caller's line in
    // place.
    Vm::current().enter(at);
    if (!object.is_object()) return Value();
    return object.object()->send(symbol_name(message), args);
}

} // namespace rt
