// The ENTER branch of the browse callback: an edit field exactly over the
// current cell, and the accepted value written into the record's field.
#pragma once

#include "vm/value.hpp"

namespace varneli {

// Edits the field named by M_CAMPO on the current record. `column` is the
// callback's column position, for the edit notice.
void edit_cell(const rt::Number& column);

} // namespace varneli
