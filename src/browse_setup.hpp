// The item browse as MAIN sets it up: the grid's description in private
// variables, its colour, the starting key, and the DBEDIT call. The
// description is also given out on its own, so that whatever drives the
// browse the way MAIN does hands it the very same arguments.
#pragma once

#include "vm/value.hpp"

#include <string>

namespace varneli {

// What MAIN passes to DBEDIT: the region (its right column is the screen's
// last but one, known only once the screen has its size), the field names,
// display pictures and headings of the five columns, and the separator
// texts as CP437 bytes. Each call makes arrays of its own.
struct GridLayout {
    int top = 3;
    int left = 1;
    int bottom = 20;
    std::string heading_separator, column_separator, footing_separator;
    rt::Value fields, pictures, headings;
    int right() const;
};

GridLayout grid_layout();

void run_browse();

} // namespace varneli
