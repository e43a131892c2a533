// AADD and ATAIL on the runtime's arrays (shared by reference).
#pragma once

#include "vm/value.hpp"

namespace rt {

// Appends `v` to the array and returns it.
Value AADD(const Value& array, const Value& v);
// The last element, NIL for an empty array.
Value ATAIL(const Value& array);
// Sends a message to an object ("DISPLAY"); NIL when it is no object.
Value send(const Value& object, std::string_view message, const std::vector<Value>& args = {});

} // namespace rt
