// make-sample-table: writes an item table ITENS.dbf to try the program on.
//
//   make-sample-table [DIR]
//       the sample: some thirty hardware and grocery items with Portuguese
//       descriptions (accented letters as CP437 bytes, one description
//       longer than the grid's 20 characters), two of them marked deleted.
//   make-sample-table --records N [--deleted-run M] DIR
//       a large table of N items for measurements; with --deleted-run the
//       records 2 to M+1 are marked deleted, so that moving down from the
//       first record crosses a run of M deleted records.
//
// The structure is the item table's, the one the program shows.
#include "item_table.hpp"
#include "table_writer.hpp"
#include "text/cp437.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A description written here in UTF-8 as the table holds it, in CP437.
// Code page 437 has no a or o with tilde, so the items are named without
// them; a letter it has no byte for (which the conversion turns into '?')
// is refused, never replaced.
std::string cp437(std::string_view utf8) {
    std::string out = rt::cp437::from_utf8(utf8);
    if (std::count(out.begin(), out.end(), '?') != std::count(utf8.begin(), utf8.end(), '?'))
        throw std::logic_error("a letter without a CP437 byte in " + std::string(utf8));
    return out;
}

struct Item {
    const char* description;
    double price;
    long long quantity;
    tools::Ymd date;
    bool deleted = false;
};

const std::vector<Item> kItems{
    {"Parafuso sextavado 1/4\" x 2\"", 0.35, 500, {2024, 3, 4}},
    {"Açúcar cristal 5kg", 21.90, 40, {2024, 3, 5}},
    {"Café torrado e moído 500g", 18.75, 60, {2024, 3, 5}},
    {"Arroz agulhinha tipo 1 5kg", 27.49, 35, {2024, 3, 6}},
    {"Farinha de mandioca 1kg", 7.80, 48, {2024, 3, 6}},
    {"Espaguete de sêmola 500g", 4.99, 120, {2024, 3, 7}},
    {"Azeite de oliva extra 500ml", 39.90, 18, {2024, 3, 7}, true},
    {"Sabonete de glicerina 90g", 3.25, 200, {2024, 3, 8}},
    {"Detergente líquido 500ml", 2.79, 150, {2024, 3, 8}},
    {"Chave de fenda 3/16\"", 12.50, 25, {2024, 3, 11}},
    {"Martelo de unha 27mm", 45.00, 12, {2024, 3, 11}},
    {"Fita isolante 19mm x 20m", 8.90, 80, {2024, 3, 12}},
    {"Lâmpada LED 9W bivolt", 9.99, 140, {2024, 3, 12}},
    {"Tomada dupla 10A", 14.30, 30, {2024, 3, 13}},
    {"Cimento CP II 50kg", 36.00, 22, {2024, 3, 13}},
    {"Prego 17x27 com cabeça 1kg", 16.40, 45, {2024, 3, 14}},
    {"Tinta acrílica fosca 3,6L", 119.90, 9, {2024, 3, 14}},
    {"Pincel cerda gris 2\"", 6.75, 64, {2024, 3, 15}},
    {"Mangueira de jardim 15m", 54.90, 7, {2024, 3, 15}, true},
    {"Luva de látex tamanho M", 5.50, 90, {2024, 3, 18}},
    {"Leite em pó integral 400g", 19.99, 55, {2024, 3, 18}},
    {"Biscoito maisena 200g", 3.89, 110, {2024, 3, 19}},
    {"Fósforo caixa com 40 palitos", 0.99, 300, {2024, 3, 19}},
    {"Vela de filtro cerâmica", 24.00, 16, {2024, 3, 20}},
    {"Serrote 18\" dentes temperados", 58.00, 6, {2024, 3, 20}},
    {"Trena de aço 5m", 21.00, 28, {2024, 3, 21}},
    {"Pá de bico com cabo", 62.90, 5, {2024, 3, 21}},
    {"Ervilha em conserva 200g", 4.29, 75, {2024, 3, 22}},
    {"Extrato de tomate 340g", 5.49, 66, {2024, 3, 22}},
    {"Sal refinado iodado 1kg", 2.19, 130, {2024, 3, 25}},
    {"Pé de cabra 60cm", 48.50, 4, {2024, 3, 25}},
};

void write_sample(const std::string& path) {
    tools::TableWriter w(tools::item_fields());
    long long code = 1;
    for (const auto& it : kItems)
        w.add({code++, cp437(it.description), it.price, it.quantity, it.date}, it.deleted);
    w.write(path);
}

// The sample's items over and over, each copy with its own code.
void write_large(const std::string& path, std::uint32_t records, std::uint32_t deleted_run) {
    std::vector<std::vector<tools::Cell>> templates;
    for (const auto& it : kItems)
        templates.push_back({tools::Blank{}, cp437(it.description), it.price, it.quantity, it.date});
    tools::write_large_items(path, records, deleted_run, templates);
}

std::uint32_t count_of(const char* text) {
    char* end = nullptr;
    unsigned long long v = std::strtoull(text, &end, 10);
    if (!end || *end != '\0' || end == text || v > 0xFFFFFFFFull) throw std::invalid_argument(std::string("not a record count: ") + text);
    return static_cast<std::uint32_t>(v);
}

int usage() {
    std::fprintf(stderr, "usage: make-sample-table [DIR]\n"
                         "       make-sample-table --records N [--deleted-run M] DIR\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    try {
        std::vector<std::string_view> args(argv + 1, argv + argc);
        std::uint32_t records = 0, deleted_run = 0;
        bool large = false;
        std::string dir = ".";
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (args[i] == "--records" && i + 1 < args.size()) {
                records = count_of(args[++i].data());
                large = true;
            } else if (args[i] == "--deleted-run" && i + 1 < args.size()) {
                deleted_run = count_of(args[++i].data());
            } else if (args[i] == "--help" || args[i] == "-h") {
                usage();
                return 0;
            } else if (!args[i].empty() && args[i][0] == '-') {
                return usage();
            } else {
                dir = std::string(args[i]);
            }
        }
        if (deleted_run > 0 && (!large || deleted_run >= records)) return usage();
        const std::string path = dir + "/ITENS.dbf";
        if (large) write_large(path, records, deleted_run);
        else write_sample(path);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-sample-table: %s\n", e.what());
        return 1;
    }
}
