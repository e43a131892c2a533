// Streaming the measurement tables.
#include "bench_tables.hpp"

#include "item_table.hpp"

#include <string>

namespace bench {

// Derives the table's layout from the item fields and predicts the exact file size from it, so
// that a table is streamed to disk only when no file of that size is there.
tools::TableWriter layout() { return tools::TableWriter(tools::item_fields()); }

void write_items(const std::filesystem::path& dir, std::uint32_t records,
                 std::uint32_t deleted_run) {
    std::filesystem::create_directories(dir);
    const auto path = dir / "ITENS.dbf";
    const tools::TableWriter t = layout();
    // Widened before multiplying, so the product can't wrap at 32 bits; the last 1 is the
    // end-of-file byte.
    const std::uint64_t size = t.header_length() + std::uint64_t{records} * t.record_length() + 1;
    std::error_code ec;
    // A missing file sets ec instead of throwing, and the table is then written.
    if (std::filesystem::file_size(path, ec) == size && !ec) return;
    tools::write_large_items(
        path.string(), records, deleted_run,
        {{tools::Blank{}, std::string("Item de medida"), 12.5, 3LL, tools::Ymd{2024, 5, 17}}});
}

} // namespace bench
