// The item table's structure and its large tables.
#include "item_table.hpp"

#include <stdexcept>

namespace tools {

// The order matters: write_large_items lays its codes over index 0, and each row of cells must
// follow the same sequence.
std::vector<FieldSpec> item_fields() {
    return {{"COD", 'N', 5, 0},
            {"DESCRICAO", 'C', 30, 0},
            {"PRECO", 'N', 9, 2},
            {"QTD", 'N', 3, 0},
            {"DATA", 'D', 8, 0}};
}

void write_large_items(const std::string& path, std::uint32_t records, std::uint32_t deleted_run,
                       const std::vector<std::vector<Cell>>& templates) {
    // Without a template, i % encoded.size() below would divide by zero.
    if (templates.empty()) throw std::invalid_argument("a large table needs a record to copy");
    const TableWriter layout(item_fields());
    constexpr std::size_t kCod = 0;
    std::vector<std::string> encoded;
    for (const auto& cells : templates) encoded.push_back(layout.record(cells, false));
    TableStream out(layout, path, records);
    std::string r;
    for (std::uint32_t i = 0; i < records; ++i) {
        r = encoded[i % encoded.size()];
        // With deleted_run 3, i = 1, 2 and 3 get the mark; record 1 stays live.
        r[0] = i >= 1 && i <= deleted_run ? '*' : ' ';
        // The remainder keeps the code within five digits: record 99999 gets 99999, record 100000
        // gets 0.
        layout.put_whole(r, kCod, (i + 1) % 100000);
        out.append(r);
    }
    out.finish();
}

} // namespace tools
