// SET() and __SETCENTURY() on the current runtime's settings.
#pragma once

#include "vm/value.hpp"

namespace rt {

// SET(n [, value]): the previous value.
Value SET(int n, const Value& v = Value());
// __SETCENTURY([lOn | "ON"/"OFF"]): the previous state.
bool SETCENTURY(const Value& on = Value());

} // namespace rt
