// The xBase keyboard functions, acting on the current terminal's type-ahead
// buffer and last key.
#pragma once

#include "vm/call_site.hpp"

#include <string_view>

namespace rt {

// INKEY(): the next key without waiting, or 0. INKEY(0): wait for one.
// INKEY(secs): wait at most that long. Alt+C or Ctrl+Break cancels the run
// while the cancel setting is on.
int INKEY(CallSite at = CallSite::here());
int INKEY(double seconds, CallSite at = CallSite::here());
int LASTKEY();
// Replaces the type-ahead buffer with the bytes of `keys`, each one key
// (code 0 included).
void KEYBOARD(std::string_view keys);

} // namespace rt
