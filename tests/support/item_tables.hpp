// Item tables for the tests, written with the tools' table writer: the five
// fields the program shows (tools::item_fields()) and records made from a
// few numbers.
#pragma once

#include "table_writer.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct Item {
    long long cod = 0;
    std::string descricao; // CP437 bytes
    double preco = 0;
    long long qtd = 0;
    tools::Cell data = tools::Blank{}; // a tools::Ymd, or blank
    bool deleted = false;
};

// The layout of the item table.
tools::TableWriter items_layout();
// Item n of a plain numbered table: code n, "Item n", price n * 1.5,
// quantity n, a date in 2024.
Item numbered_item(int n);
std::vector<Item> numbered_items(int count);
// Writes dir/ITENS.dbf holding `items`; returns its path.
std::filesystem::path write_items(const std::filesystem::path& dir, const std::vector<Item>& items);
// Writes dir/ITENS.dbf with one item whose price field has no room for a
// sign: N(3,2), holding .00 to .99, so that the operator making the price
// negative gives a value the field cannot hold. Returns its path.
std::filesystem::path narrow_price_table(const std::filesystem::path& dir);
// The file's bytes.
std::string file_bytes(const std::filesystem::path& path);
void write_bytes(const std::filesystem::path& path, const std::string& bytes);

} // namespace testing_support
