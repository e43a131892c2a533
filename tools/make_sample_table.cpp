// make-sample-table: writes an item table ITENS.dbf to try the program on.
//
//   make-sample-table [--force] [DIR]
//       the sample: some thirty hardware and grocery items with Portuguese
//       descriptions (accented letters as CP437 bytes, one description
//       longer than the grid's 20 characters), two of them marked deleted.
//   make-sample-table [--force] --records N [--deleted-run M] [DIR]
//       a large table of N items for measurements; with --deleted-run the
//       records 2 to M+1 are marked deleted, so that moving down from the
//       first record crosses a run of M deleted records.
//
// DIR is ./sample when not given, and is made when missing. The structure
// is the item table's, the one the program shows. The header's date of
// last update is today's, or the day of SOURCE_DATE_EPOCH (seconds since
// 1970, UTC) when that is set, as a package build sets it, so that the
// sample the build makes is the same from the same sources.
//
// A table is never overwritten: when DIR already holds an item table (in
// any letter case, as the program finds it) the maker refuses, unless
// --force asks to replace it. The table is written beside its place under a
// name of its own and then linked into place, which fails when a table has
// appeared there meanwhile; --force renames it over the old one, so that
// the folder holds the old table or the new one, never a part of either.
#include "item_table.hpp"
#include "table_writer.hpp"
#include "text/cp437.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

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

// The day of SOURCE_DATE_EPOCH, or none when it is not set; a value that
// is not a count of seconds is refused rather than read as some other day.
std::optional<tools::Ymd> source_date() {
    const char* text = std::getenv("SOURCE_DATE_EPOCH");
    if (text == nullptr || *text == '\0') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long long seconds = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || seconds < 0 ||
        !std::isdigit(static_cast<unsigned char>(*text)))
        throw std::invalid_argument(std::string("SOURCE_DATE_EPOCH is not a count of seconds: ") +
                                    text);
    const std::chrono::year_month_day day{
        std::chrono::sys_days{std::chrono::days{seconds / 86400}}};
    return tools::Ymd{int(day.year()), int(unsigned(day.month())), int(unsigned(day.day()))};
}

void write_sample(const std::string& path) {
    tools::TableWriter w(tools::item_fields());
    if (const auto day = source_date()) w.last_update(*day);
    long long code = 1;
    for (const auto& it : kItems)
        w.add({code++, cp437(it.description), it.price, it.quantity, it.date}, it.deleted);
    w.write(path);
}

// The sample's items over and over, each copy with its own code.
void write_large(const std::string& path, std::uint32_t records, std::uint32_t deleted_run) {
    std::vector<std::vector<tools::Cell>> templates;
    for (const auto& it : kItems)
        templates.push_back(
            {tools::Blank{}, cp437(it.description), it.price, it.quantity, it.date});
    tools::write_large_items(path, records, deleted_run, templates);
}

std::uint32_t count_of(const char* text) {
    char* end = nullptr;
    unsigned long long v = std::strtoull(text, &end, 10);
    if (!end || *end != '\0' || end == text || v > 0xFFFFFFFFull)
        throw std::invalid_argument(std::string("not a record count: ") + text);
    return static_cast<std::uint32_t>(v);
}

constexpr const char* kUsage =
    "usage: make-sample-table [--force] [DIR]\n"
    "       make-sample-table [--force] --records N [--deleted-run M] [DIR]\n"
    "Writes the item table ITENS.dbf into DIR (./sample when not given): the\n"
    "sample of some thirty items, or with --records a table of N items.\n"
    "An existing table is never replaced, unless --force is given.\n";

int usage_error() {
    std::fputs(kUsage, stderr);
    return 2;
}

// The item table already in `dir`, in whatever letter case it is spelled.
std::optional<fs::path> existing_table(const fs::path& dir) {
    auto lower = [](std::string s) {
        for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (lower(entry.path().filename().string()) == "itens.dbf") return entry.path();
    if (ec) throw fs::filesystem_error("cannot read the folder", dir, ec);
    return std::nullopt;
}

// Moves the written table from `fresh` to `target`: a link that fails when
// something is already there, or with `replace` a rename over it. A file
// system without links gets a copy that also refuses to overwrite.
void put_in_place(const fs::path& fresh, const fs::path& target, bool replace) {
    if (replace) {
        fs::rename(fresh, target);
        return;
    }
    std::error_code ec;
    fs::create_hard_link(fresh, target, ec);
    if (ec && ec != std::errc::file_exists) {
        ec.clear();
        fs::copy_file(fresh, target, fs::copy_options::none, ec);
    }
    fs::remove(fresh);
    if (ec == std::errc::file_exists)
        throw fs::filesystem_error("a table appeared meanwhile; not replaced", target, ec);
    if (ec) throw fs::filesystem_error("cannot write the table", target, ec);
}

} // namespace

int main(int argc, char** argv) {
    try {
        std::vector<std::string_view> args(argv + 1, argv + argc);
        std::uint32_t records = 0, deleted_run = 0;
        bool large = false, force = false;
        std::optional<std::string> dir;
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (args[i] == "--records" && i + 1 < args.size()) {
                records = count_of(args[++i].data());
                large = true;
            } else if (args[i] == "--deleted-run" && i + 1 < args.size()) {
                deleted_run = count_of(args[++i].data());
            } else if (args[i] == "--force") {
                force = true;
            } else if (args[i] == "--help" || args[i] == "-h") {
                std::fputs(kUsage, stdout);
                return std::fflush(stdout) == 0 ? 0 : 1;
            } else if (!args[i].empty() && args[i][0] == '-') {
                return usage_error();
            } else if (dir) {
                return usage_error();
            } else {
                dir = std::string(args[i]);
            }
        }
        if (deleted_run > 0 && (!large || deleted_run >= records)) return usage_error();
        const fs::path folder = dir ? fs::path(*dir) : fs::path("sample");
        fs::create_directories(folder);
        const fs::path target = folder / "ITENS.dbf";
        if (const auto old = existing_table(folder); old && !(force && *old == target)) {
            std::fprintf(stderr, "make-sample-table: %s already exists; not replaced%s\n",
                         old->string().c_str(),
                         force ? " (--force replaces ITENS.dbf only in this spelling)"
                               : " (--force replaces it)");
            return 1;
        }
        const fs::path fresh = folder / ".ITENS.dbf.new";
        try {
            if (large)
                write_large(fresh.string(), records, deleted_run);
            else
                write_sample(fresh.string());
            put_in_place(fresh, target, force);
        } catch (...) {
            std::error_code ignored;
            fs::remove(fresh, ignored);
            throw;
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-sample-table: %s\n", e.what());
        return 1;
    }
}
