// The item table the program edits, as the table writer lays it out: one
// place for its structure, shared by the sample-table maker, the
// measurements and the tests' fixtures, and the large tables made of copies
// of a few items.
#pragma once

#include "table_writer.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// COD N(5), DESCRICAO C(30), PRECO N(9,2), QTD N(3), DATA D.
std::vector<FieldSpec> item_fields();

// Streams an item table of `records` records to `path`. Record i (from 0)
// is templates[i % templates.size()] with code (i + 1) modulo 100000, the
// most the five digits hold, laid over the template's own (which may be
// Blank); records 2 to deleted_run + 1 are marked deleted, the others not.
// Each template is encoded once, so that a table of millions of records
// costs little more than its writing.
void write_large_items(const std::string& path, std::uint32_t records, std::uint32_t deleted_run,
                       const std::vector<std::vector<Cell>>& templates);

} // namespace tools
