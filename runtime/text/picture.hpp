// Display pictures: "@" function letters (E: point and comma exchanged, Z:
// zero shown as blanks, in either case) and a template of one character per
// output position ("9" digit, "," thousands separator, "." decimal point, "x"
// any character, also in upper case). A number too large for its template
// shows asterisks in its digit positions; a negative number shows its sign.
// A text is cut to its template and never padded: a text shorter than the
// template keeps its own length. Without a template a value takes its default
// form (the function letters still apply). An array or an object has no
// picture form: BASE/1122 "Argument error" (TRANSFORM), "" after Default.
#pragma once

#include "vm/value.hpp"

#include <string>
#include <string_view>

namespace rt {

// TRANSFORM(value, picture)
std::string TRANSFORM(const Value& v, std::string_view picture);

// The default display form: a number in its own width and decimals (10 and
// none when it has no width), a date in the date format of the settings, a
// logical as T or F, a text as it stands, NIL as "NIL".
std::string display_form(const Value& v);

} // namespace rt
