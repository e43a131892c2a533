// Streaming the measurement tables.
#include "bench_tables.hpp"

#include "item_table.hpp"
#include "table_writer.hpp"

#include <string>

namespace bench {

namespace {
tools::TableWriter layout() { return tools::TableWriter(tools::item_fields()); }
} // namespace

std::uint32_t record_length() { return layout().record_length(); }
std::uint32_t header_length() { return layout().header_length(); }

void write_items(const std::filesystem::path& dir, std::uint32_t records, std::uint32_t deleted_run) {
    std::filesystem::create_directories(dir);
    const auto path = dir / "ITENS.dbf";
    const tools::TableWriter t = layout();
    const std::uint64_t size = t.header_length() + std::uint64_t{records} * t.record_length() + 1;
    std::error_code ec;
    if (std::filesystem::file_size(path, ec) == size && !ec) return;
    const std::string blank = t.record({tools::Blank{}, std::string("Item de medida"), 12.5, 3LL, tools::Ymd{2024, 5, 17}}, false);
    tools::TableStream out(t, path.string(), records);
    std::string r = blank;
    for (std::uint32_t i = 0; i < records; ++i) {
        r[0] = i >= 1 && i <= deleted_run ? '*' : ' ';
        t.put_whole(r, 0, (i + 1) % 100000);
        out.append(r);
    }
    out.finish();
}

} // namespace bench
