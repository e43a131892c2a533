// The fixture table: twenty items, one of them carrying an accented letter,
// so that a test sees code page 437 text arrive as its Unicode glyph.
#include "e2e/items_table.hpp"

#include "table_writer.hpp"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace e2e {

WorkDir::WorkDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "varneli-e2e-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    path_ = pattern;
}

WorkDir::~WorkDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void write_items_table(const std::filesystem::path& dir, int records, const std::string& last_description) {
    tools::TableWriter w({{"COD", 'N', 5, 0},
                          {"DESCRICAO", 'C', 30, 0},
                          {"PRECO", 'N', 9, 2},
                          {"QTD", 'N', 3, 0},
                          {"DATA", 'D', 8, 0}});
    w.last_update({2024, 3, 1});
    for (int i = 1; i <= records; ++i) {
        const std::string description =
            i == records ? last_description : "Item de teste " + std::to_string(i);
        w.add({static_cast<long long>(i), description, 1.5 * i, static_cast<long long>(i % 7),
               tools::Ymd{2024, 1 + i % 12, 1 + i % 28}});
    }
    w.write((dir / "ITENS.dbf").string());
}

} // namespace e2e
