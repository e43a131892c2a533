// Item tables for the tests.
#include "support/item_tables.hpp"

#include "item_table.hpp"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testing_support {

tools::TableWriter items_layout() { return tools::TableWriter(tools::item_fields()); }

Item numbered_item(int n) {
    return Item{n, "Item " + std::to_string(n), n * 1.5, n,
                tools::Ymd{2024, 1 + (n % 12), 1 + (n % 28)}};
}

std::vector<Item> numbered_items(int count) {
    std::vector<Item> items;
    for (int n = 1; n <= count; ++n) items.push_back(numbered_item(n));
    return items;
}

std::filesystem::path narrow_price_table(const std::filesystem::path& dir) {
    // The table writer keeps to dBASE's own rule (two positions more than
    // the decimals), so the field is written as N(3,1) and its decimals byte
    // set to 2 afterwards; its bytes "0.5" read as 0.50 either way.
    tools::TableWriter t({{"COD", 'N', 5, 0},
                          {"DESCRICAO", 'C', 30, 0},
                          {"PRECO", 'N', 3, 1},
                          {"QTD", 'N', 3, 0},
                          {"DATA", 'D', 8, 0}});
    t.last_update({2024, 5, 17});
    t.add({1LL, std::string("Item 1"), 0.5, 3LL, tools::Ymd{2024, 2, 1}});
    std::string bytes = t.bytes();
    bytes[32 + 2 * 32 + 17] = 2; // PRECO's decimals
    const auto path = dir / "ITENS.dbf";
    write_bytes(path, bytes);
    return path;
}

std::filesystem::path write_items(const std::filesystem::path& dir,
                                  const std::vector<Item>& items) {
    tools::TableWriter t = items_layout();
    t.last_update({2024, 5, 17});
    for (const auto& i : items) t.add({i.cod, i.descricao, i.preco, i.qtd, i.data}, i.deleted);
    auto path = dir / "ITENS.dbf";
    t.write(path.string());
    return path;
}

std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

} // namespace testing_support
