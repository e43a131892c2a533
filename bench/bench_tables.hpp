// The item tables the measurements run on, streamed straight to disk: the
// five fields the program shows, codes 1, 2, ... (modulo the field's five
// digits), rows that differ from each other, optionally with a run of
// records marked deleted.
#pragma once

#include "table_writer.hpp"

#include <cstdint>
#include <filesystem>

namespace bench {

// Writes dir/ITENS.dbf with `records` records; records 2 to deleted_run + 1
// are marked deleted. Nothing when the file already holds exactly that
// table (same size), so that a kept directory is reused.
void write_items(const std::filesystem::path& dir, std::uint32_t records,
                 std::uint32_t deleted_run = 0);

// The layout of that table, for where its records lie in the file.
tools::TableWriter layout();

} // namespace bench
