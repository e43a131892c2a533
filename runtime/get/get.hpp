// The edit system: an edit field (the GET object) bound by name to a
// variable, and the modal read over a list of them.
#pragma once

#include "vm/call_site.hpp"
#include "vm/value.hpp"

#include <string_view>

namespace rt {

// __GET(bSetGet, cVarName, cPicture, bValid, bWhen): a new edit field at the
// cursor position, bound by name to the variable (a field of the current
// work area of that name first, else the memory variable). The field answers
// the message DISPLAY.
Value GET(const Value& block, std::string_view var_name, const Value& picture, const Value& valid,
          const Value& when, CallSite at = CallSite::here());

// READMODAL(aGetList, ...): edits the fields of the list until the read
// ends. True when a changed value was stored.
bool READMODAL(const Value& getlist, CallSite at = CallSite::here());

} // namespace rt
