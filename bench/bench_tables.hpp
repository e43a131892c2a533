// The item tables the measurements run on, streamed straight to disk: the
// five fields the program shows, codes 1, 2, ... (modulo the field's five
// digits), optionally with a run of records marked deleted.
#pragma once

#include <cstdint>
#include <filesystem>

namespace bench {

// Writes dir/ITENS.dbf with `records` records; records 2 to deleted_run + 1
// are marked deleted. Nothing when the file already holds exactly that
// table (same size), so that a kept directory is reused.
void write_items(const std::filesystem::path& dir, std::uint32_t records, std::uint32_t deleted_run = 0);

// Bytes per record of that table and the header's length.
std::uint32_t record_length();
std::uint32_t header_length();

} // namespace bench
