// The item table the end-to-end tests start the program on, written with
// the tests' item-table fixtures into a fresh working directory of each test.
#pragma once

#include "support/item_tables.hpp"
#include "support/temp_dir.hpp"

#include <filesystem>
#include <string>

namespace e2e {

using testing_support::TempDir;

// The last item's description unless a test gives another: the a with
// circumflex is byte 0x83 in code page 437.
inline constexpr const char* kLastDescription = "L\x83mpada fluorescente 20W";

// Writes ITENS.dbf with the five fields the program shows and `records`
// visible items (codes 1..records), the last one described by the bytes of
// `last_description`.
void write_items_table(const std::filesystem::path& dir, int records = 20,
                       const std::string& last_description = kLastDescription);

} // namespace e2e
