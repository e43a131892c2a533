// DBEDIT: the grid browse over the current work area. It owns the key loop:
// moves through the table on the navigation keys by itself, and calls the
// user function (found by name on every call) after every other key and
// whenever it falls idle, until the user function answers 0.
#pragma once

#include "vm/call_site.hpp"
#include "vm/value.hpp"

namespace rt {

// DBEDIT(nTop, nLeft, nBottom, nRight, acColumns, cUserFunc, acPictures,
//        acHeadings, cHeadingSep, cColumnSep, cFootingSep, acFootings)
Value DBEDIT(int top, int left, int bottom, int right, const Value& columns,
             const Value& user_function, const Value& pictures, const Value& headings,
             const Value& heading_sep, const Value& column_sep, const Value& footing_sep,
             const Value& footings = Value(), CallSite at = CallSite::here());

} // namespace rt
