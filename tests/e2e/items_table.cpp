// The fixture table: twenty items, one of them carrying an accented letter,
// so that a test sees code page 437 text arrive as its Unicode glyph.
#include "e2e/items_table.hpp"

#include <vector>

namespace e2e {

void write_items_table(const std::filesystem::path& dir, int records,
                       const std::string& last_description) {
    std::vector<testing_support::Item> items;
    for (int i = 1; i <= records; ++i)
        items.push_back({i, i == records ? last_description : "Item de teste " + std::to_string(i),
                         1.5 * i, i % 7, tools::Ymd{2024, 1 + i % 12, 1 + i % 28}});
    testing_support::write_items(dir, items);
}

} // namespace e2e
