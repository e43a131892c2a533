// What each action of the grid reads of ITENS.dbf, counted by the file
// layer the whole program reaches the table through: the first frame, the
// page and line keys, the jumps to either end and an accepted edit, on a
// dense table and on tables whose deleted records are scattered through
// them, as years of deletions leave them. Each action reads each byte it
// needs at most once (no two reads of one action overlap) and no more
// reads than the table's blocks ask for: a regression that reads a record
// twice, or in two reads where one does, changes a number here.
#include "browse_screens.hpp"
#include "support/counting_file_io.hpp"

#include "term/keys.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

using namespace browse_screens;
using namespace testing_support;
namespace key = rt::key;

// Record n is visible when a fixed hash of n falls below the share asked
// for: scattered, and the same on every run.
bool visible(int n, int permille) {
    std::uint64_t x = static_cast<std::uint64_t>(n) * 0x9E3779B97F4A7C15ull;
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 32;
    return static_cast<int>(x % 1000) < permille;
}

std::vector<Item> scattered(int records, int permille) {
    std::vector<Item> items;
    for (int n = 1; n <= records; ++n) {
        Item i = numbered_item(n);
        i.qtd = n % 1000; // the field has three positions
        i.deleted = !visible(n, permille);
        items.push_back(i);
    }
    return items;
}

struct Action {
    const char* name;
    std::vector<int> keys; // each typed after the program waited
    int reads;
};

struct Table {
    const char* name;
    int records;
    int permille; // of the records, visible
    std::vector<Action> actions;
};

std::ostream& operator<<(std::ostream& o, const Table& t) { return o << t.name; }

// The same walk through the table on each: to the first page and back
// down, to the end and up, an edit.
std::vector<Action> walk(std::vector<int> reads) {
    const std::vector<std::pair<const char*, std::vector<int>>> keys = {
        {"first frame", {}},
        {"Ctrl+PgUp", {key::CtrlPgUp}},
        {"PgDn", {key::PgDn}},
        {"PgDn again", {key::PgDn}},
        {"Down", {key::Down}},
        {"Up", {key::Up}},
        {"PgUp", {key::PgUp}},
        {"Ctrl+PgDn", {key::CtrlPgDn}},
        {"PgUp at the end", {key::PgUp}},
        {"Up at the end", {key::Up}},
        {"accepted edit", {key::Enter, '7', key::Enter}},
    };
    std::vector<Action> out;
    for (std::size_t i = 0; i < keys.size(); ++i)
        out.push_back(Action{keys[i].first, keys[i].second, reads.at(i)});
    return out;
}

class BrowseReads : public ::testing::TestWithParam<Table> {};

TEST_P(BrowseReads, EachActionReadsTheTableOnceInAsFewReadsAsItsBlocksAllow) {
    const Table& t = GetParam();
    auto counted = std::make_shared<CountingFileIo>();
    ProgramRun run;
    run.files(counted);
    write_items(run.dir().path(), scattered(t.records, t.permille));

    // The counts are taken at every key wait: what the keys before it cost.
    std::vector<FileCounts> at_wait;
    std::size_t waits = 1;
    for (const Action& a : t.actions) waits += a.keys.size();
    for (std::size_t n = 1; n <= waits; ++n)
        run.driver().on_wait(n, [&] { at_wait.push_back(counted->take()); });
    for (const Action& a : t.actions)
        for (int k : a.keys) run.keys({k});
    run.keys({key::Esc});
    const RunResult r = run.run();
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_EQ(at_wait.size(), waits);

    std::size_t w = 0;
    for (const Action& a : t.actions) {
        SCOPED_TRACE(a.name);
        std::vector<ReadCall> reads;
        for (std::size_t k = 0; k < std::max<std::size_t>(1, a.keys.size()); ++k, ++w)
            reads.insert(reads.end(), at_wait[w].reads.begin(), at_wait[w].reads.end());
        EXPECT_EQ(static_cast<int>(reads.size()), a.reads);
        std::sort(reads.begin(), reads.end(),
                  [](const ReadCall& x, const ReadCall& y) { return x.offset < y.offset; });
        for (std::size_t i = 1; i < reads.size(); ++i)
            EXPECT_LE(reads[i - 1].offset + static_cast<std::int64_t>(reads[i - 1].asked),
                      reads[i].offset)
                << "bytes read twice";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, BrowseReads,
    ::testing::Values(
        // 56 bytes a record: the whole table is one small block.
        Table{"dense, 200 records", 200, 1000, walk({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        Table{"dense, 20000 records", 20'000, 1000, walk({2, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0})},
        Table{"10 percent visible, 20000 records", 20'000, 100,
              walk({2, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0})},
        Table{"1 percent visible, 20000 records", 20'000, 10,
              walk({2, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0})}),
    PrintedName());

} // namespace
