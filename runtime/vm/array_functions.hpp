// AADD and ATAIL on the runtime's arrays (shared by reference).
#pragma once

#include "vm/call_site.hpp"
#include "vm/value.hpp"

namespace rt {

// Appends `v` to the array and returns it.
Value AADD(const Value& array, const Value& v);
// The last element, NIL for an empty array.
Value ATAIL(const Value& array);
// Sends a message to an object ("DISPLAY"); NIL when it is no object. An
// object answers a message it does not know with an error.
Value send(const Value& object, std::string_view message, const std::vector<Value>& args = {},
           CallSite at = CallSite::here());

} // namespace rt
