// The default display form of a value: what a column or an output shows when
// no picture is given. Dates follow the date format in force at the moment
// of display, so that changing the century setting changes every date shown.
#include "text/dates.hpp"
#include "text/picture.hpp"
#include "text/strings.hpp"
#include "vm/vm.hpp"

namespace rt {

std::string display_form(const Value& v) {
    if (v.is_nil()) return "NIL";
    if (v.is_number()) return STR(v.number());
    if (v.is_string()) return v.string();
    // Looked up: the default form is TRANSFORM's and the output functions',
    // and the date format is the one in force at the moment of display.
    if (v.is_date()) return format_date(v.date(), Vm::current().settings().date_format());
    if (v.is_logical()) return v.logical() ? "T" : "F";
    return "{...}"; // an array or an object has no text of its own
}

} // namespace rt
