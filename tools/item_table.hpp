// The item table the program edits, as the table writer lays it out: one
// place for its structure, shared by the sample-table maker, the
// measurements and the tests' fixtures.
#pragma once

#include "table_writer.hpp"

#include <vector>

namespace tools {

// COD N(5), DESCRICAO C(30), PRECO N(9,2), QTD N(3), DATA D.
std::vector<FieldSpec> item_fields();

} // namespace tools
