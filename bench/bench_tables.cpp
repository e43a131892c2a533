// Streaming the measurement tables.
#include "bench_tables.hpp"

#include "item_table.hpp"

#include <string>
#include <vector>

namespace bench {

// Gives the item table's layout in one place, so that write_items can work out the exact file size
// before it decides whether to write, and then hands its sample rows to the shared table writer.
tools::TableWriter layout() { return tools::TableWriter(tools::item_fields()); }

void write_items(const std::filesystem::path& dir, std::uint32_t records,
                 std::uint32_t deleted_run) {
    std::filesystem::create_directories(dir);
    const auto path = dir / "ITENS.dbf";
    const tools::TableWriter t = layout();
    // One byte for the end marker follows the records; widening `records` first keeps a large
    // table's product from wrapping.
    const std::uint64_t size = t.header_length() + std::uint64_t{records} * t.record_length() + 1;
    std::error_code ec;
    // A missing file sets `ec` instead of throwing, and so leads to the writing below.
    if (std::filesystem::file_size(path, ec) == size && !ec) return;
    // Rows that differ from each other as a shop's do: thirteen items in
    // turn, each code its own.
    const char* const names[] = {
        "Parafuso sextavado 8mm", "Porca borboleta",     "Arruela lisa 1/4",
        "Martelo de unha",        "Alicate universal",   "Chave de fenda 3/16",
        "Serrote 20 polegadas",   "Prego 17x27",         "Broca para concreto 6",
        "Lixa d'agua 220",        "Cola de contato 75g", "Fita isolante 20m",
        "Trena de aco 5m"};
    std::vector<std::vector<tools::Cell>> items;
    // Row 12, the last, gets price 92.69, quantity 444 and 25 January; days stop at 25, so each
    // month has them.
    for (int i = 0; i < 13; ++i)
        items.push_back({tools::Blank{}, std::string(names[i]), 1.25 + 7.5 * i + 0.01 * i * i,
                         static_cast<long long>((i * 37) % 500),
                         tools::Ymd{2024, 1 + i % 12, 1 + 2 * i}});
    tools::write_large_items(path.string(), records, deleted_run, items);
}

} // namespace bench
