// The item grid as MAIN describes it to DBEDIT: the region, the field names,
// display pictures and headings of the five columns, and the separator
// texts. Given out on its own, so that whatever drives the browse the way
// MAIN does hands it the very same arguments.
#pragma once

#include "vm/value.hpp"

#include <string>

namespace varneli {

// The region's right column is the screen's last but one, known only once
// the screen has its size. The separators are CP437 bytes. Each call of
// grid_description() makes arrays of its own.
struct GridDescription {
    int top = 3;
    int left = 1;
    int bottom = 20;
    std::string heading_separator, column_separator, footing_separator;
    rt::Value fields, pictures, headings;
    int right() const;
};

GridDescription grid_description();

} // namespace varneli
