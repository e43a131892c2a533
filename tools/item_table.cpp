// The item table's structure.
#include "item_table.hpp"

namespace tools {

std::vector<FieldSpec> item_fields() {
    return {{"COD", 'N', 5, 0}, {"DESCRICAO", 'C', 30, 0}, {"PRECO", 'N', 9, 2}, {"QTD", 'N', 3, 0}, {"DATA", 'D', 8, 0}};
}

} // namespace tools
