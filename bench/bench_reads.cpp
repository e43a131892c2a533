// bench_reads: what the grid reads of a table on a network share, where
// every read is a round trip. The program runs in-process on its table
// through the counting file layer, which here also waits a fixed time
// before each read (1 ms by default: a file server on a local network);
// beside it, through the same layer, the minimal reader
// (bench/minimal_reader.hpp) reads only the bytes the screen needs.
//
//   bench_reads [--dir DIR] [--runs N] [--delay-us U]
//
// Printed, each figure next to its yardstick and limit (exit code 1 when
// one is missed):
// - the reads of each action (first frame, the page, line and end keys, an
//   accepted edit) on tables of 1,000,000 records with 100 %, 50 %, 10 %,
//   1 % and 0.1 % of them visible, scattered; the limit is the minimal
//   reader's count plus one, or, where the records the screen needs are
//   spread over more bytes than one large read holds, one read per large
//   block they lie in, plus one;
// - the times of the actions with the delay per read, medians of N runs,
//   taken alternately with the minimal reader's; the first frame and
//   Ctrl+PgUp on the 1 % table at most 1.5 times the minimal reader's;
// - the first frame and the jumps to either end on tables of 10 to
//   100,000,000 records (dense and 1 % visible), and the peak memory of a
//   child process that runs the program to its first frame: the same reads
//   and at most 1 MiB more memory on the largest table than on the
//   smallest.
// Tables are written into DIR (kept, and reused when already there) or
// into a temporary directory removed at the end; large ones are holes but
// for their ends (bench/scattered_tables.hpp), and every read the program
// makes is checked to stay where the file holds records.
#include "median.hpp"
#include "minimal_reader.hpp"
#include "peak_memory.hpp"
#include "scattered_tables.hpp"
#include "timed_driver.hpp"

#include "host/runtime.hpp"
#include "routines.hpp"
#include "support/counting_file_io.hpp"
#include "term/keys.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing_support::CountingFileIo;
using testing_support::FileCounts;
namespace key = rt::key;

bool failed = false;

void verdict(bool ok) {
    std::printf("%s\n", ok ? "  ok" : "  OVER THE LIMIT");
    if (!ok) failed = true;
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The actions measured, in the order they are typed: one walk through the
// table that visits both ends and the pages next to them.
struct Action {
    const char* name;
    std::vector<int> keys;
    std::function<void(bench::MinimalReader&)> minimal;
};

const std::vector<Action>& actions() {
    using M = bench::MinimalReader;
    static const std::vector<Action> list = {
        {"first frame", {}, [](M& m) { m.first_frame(); }},
        {"Ctrl+PgUp", {key::CtrlPgUp}, [](M& m) { m.go_top(); }},
        {"PgDn", {key::PgDn}, [](M& m) { m.page_down(); }},
        {"PgDn again", {key::PgDn}, [](M& m) { m.page_down(); }},
        {"Down", {key::Down}, [](M& m) { m.down(); }},
        {"Up", {key::Up}, [](M& m) { m.up(); }},
        {"PgUp", {key::PgUp}, [](M& m) { m.page_up(); }},
        {"Ctrl+PgDn", {key::CtrlPgDn}, [](M& m) { m.go_bottom(); }},
        {"PgUp at the end", {key::PgUp}, [](M& m) { m.page_up(); }},
        {"Up at the end", {key::Up}, [](M& m) { m.up(); }},
        {"accepted edit", {key::Enter, '7', key::Enter}, [](M& m) { m.edit(); }},
    };
    return list;
}

// What one action cost: its time and what the file layer saw.
struct Cost {
    double ms = 0;
    FileCounts counts;
};

// The measuring driver that also takes, at each wait, the counts of what
// the keys before it read.
class CountedDriver final : public bench::TimedDriver {
  public:
    CountedDriver(std::vector<int> keys, CountingFileIo& io)
        : TimedDriver(std::move(keys)), io_(io) {}
    std::vector<FileCounts> counts; // one per wait, beside waits()

  private:
    void at_wait() override { counts.push_back(io_.take()); }
    CountingFileIo& io_;
};

FileCounts joined(FileCounts a, const FileCounts& b) {
    a.reads.insert(a.reads.end(), b.reads.begin(), b.reads.end());
    a.bytes_read += b.bytes_read;
    a.opens += b.opens;
    a.stats += b.stats;
    a.writes += b.writes;
    a.syncs += b.syncs;
    a.closes += b.closes;
    a.lists += b.lists;
    a.bytes_written += b.bytes_written;
    return a;
}

// Every read stays where the file holds records (or its header).
void check_reads(const FileCounts& c, const bench::ScatteredTable& t) {
    if (t.records <= 2 * t.kept) return;
    const tools::TableWriter layout = bench::scattered_layout();
    const std::uint64_t hole_from = layout.record_offset(t.kept + 1),
                        hole_to = layout.record_offset(t.records - t.kept + 1);
    for (const auto& r : c.reads) {
        const auto from = static_cast<std::uint64_t>(r.offset), to = from + r.asked;
        if (from < hole_to && to > hole_from)
            throw std::runtime_error("a read reached the hole of a measurement table");
    }
}

// The program's run: one Cost per action.
std::vector<Cost> run_program(const fs::path& dir, const bench::ScatteredTable& t,
                              std::chrono::microseconds delay) {
    std::vector<int> keys;
    for (const Action& a : actions()) keys.insert(keys.end(), a.keys.begin(), a.keys.end());
    auto io = std::make_shared<CountingFileIo>(rt::platform_file_io(), delay);
    CountedDriver d(keys, *io);
    rt::RunConfig cfg;
    cfg.working_dir = dir.string();
    cfg.files = io;
    rt::StringErrorStream err;
    const auto t0 = Clock::now();
    if (rt::run(d, cfg, varneli::register_routines, err) != 0)
        throw std::runtime_error("run failed: " + err.text());
    std::vector<Cost> out;
    std::size_t w = 0;
    Clock::time_point from = t0;
    for (const Action& a : actions()) {
        Cost c;
        for (std::size_t k = 0; k < std::max<std::size_t>(1, a.keys.size()); ++k, ++w) {
            if (w >= d.counts.size()) throw std::runtime_error("the run ended early");
            c.counts = joined(std::move(c.counts), d.counts[w]);
        }
        c.ms = ms(d.waits()[w - 1] - from);
        from = d.waits()[w - 1];
        check_reads(c.counts, t);
        out.push_back(std::move(c));
    }
    return out;
}

struct MinimalCost : Cost {
    std::uint64_t span = 0; // bytes of the records the key brought onto the screen
};

std::vector<MinimalCost> run_minimal(const fs::path& dir, const bench::ScatteredTable& t,
                                     std::chrono::microseconds delay) {
    CountingFileIo io(rt::platform_file_io(), delay);
    bench::MinimalReader m(io, (dir / "ITENS.dbf").string(), t);
    std::vector<MinimalCost> out;
    for (const Action& a : actions()) {
        const auto t0 = Clock::now();
        a.minimal(m);
        MinimalCost c;
        c.ms = ms(Clock::now() - t0);
        c.counts = io.take();
        c.span = m.last_span();
        out.push_back(std::move(c));
    }
    return out;
}

// Reads allowed for an action: the minimal reader's plus one, or where
// the records it needs are spread wider than one large read, one read per
// large block they may lie in, plus one.
int allowed(const MinimalCost& m) {
    constexpr std::uint64_t kLarge = 256 * 1024;
    const int reads = static_cast<int>(m.counts.reads.size());
    if (m.span <= kLarge) return reads + 1;
    return reads - 1 + static_cast<int>((m.span + kLarge - 1) / kLarge) + 1;
}

std::string percent(int permille) {
    char b[16];
    std::snprintf(b, sizeof b, permille % 10 ? "%.1f %%" : "%.0f %%", permille / 10.0);
    return b;
}

// In the child: the program to its first frame, then its peak memory.
int child_memory(const char* dir) {
    auto io = std::make_shared<CountingFileIo>();
    CountedDriver d({}, *io);
    rt::RunConfig cfg;
    cfg.working_dir = dir;
    cfg.files = io;
    rt::StringErrorStream err;
    if (rt::run(d, cfg, varneli::register_routines, err) != 0) return 1;
    return bench::print_peak_kib();
}

fs::path table_dir(const fs::path& root, const bench::ScatteredTable& t) {
    return root / ("reads-" + std::to_string(t.records) + "-" + std::to_string(t.permille));
}

// Every action's reads on each table, the program's beside the minimal
// reader's and the limit.
void print_reads(const std::vector<bench::ScatteredTable>& tables,
                 const std::vector<std::vector<Cost>>& ours,
                 const std::vector<std::vector<MinimalCost>>& minimal) {
    std::printf("\nreads of the table per action, 1,000,000 records: the program / the minimal "
                "reader (limit)\n");
    std::printf("  %-18s", "visible");
    for (const auto& t : tables) std::printf("%16s", percent(t.permille).c_str());
    std::printf("\n");
    bool ok = true;
    for (std::size_t a = 0; a < actions().size(); ++a) {
        std::printf("  %-18s", actions()[a].name);
        for (std::size_t i = 0; i < tables.size(); ++i) {
            const int r = static_cast<int>(ours[i][a].counts.reads.size());
            const int lim = allowed(minimal[i][a]);
            char cell[32];
            std::snprintf(cell, sizeof cell, "%d / %d (%d)%s", r,
                          static_cast<int>(minimal[i][a].counts.reads.size()), lim,
                          r > lim ? "!" : "");
            std::printf("%16s", cell);
            ok = ok && r <= lim;
        }
        std::printf("\n");
    }
    std::printf("  %-18s", "first frame, KiB");
    for (std::size_t i = 0; i < tables.size(); ++i) {
        char cell[32];
        std::snprintf(cell, sizeof cell, "%lld / %lld",
                      static_cast<long long>(ours[i][0].counts.bytes_read / 1024),
                      static_cast<long long>(minimal[i][0].counts.bytes_read / 1024));
        std::printf("%16s", cell);
    }
    std::printf("\n  every action within its limit");
    verdict(ok);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--child-memory") == 0) return child_memory(argv[2]);
    bench::TempRoot root;
    int runs = 11;
    long delay_us = 1000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dir") == 0 && i + 1 < argc)
            root.path = argv[++i];
        else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--delay-us") == 0 && i + 1 < argc)
            delay_us = std::max(0L, std::atol(argv[++i]));
        else {
            std::fprintf(stderr, "usage: bench_reads [--dir DIR] [--runs N] [--delay-us U]\n");
            return 2;
        }
    }
    if (root.path.empty()) {
        root.path = fs::temp_directory_path() /
                    ("varneli-bench-reads-" + std::to_string(std::random_device{}()));
        root.remove = true;
    }
    const std::chrono::microseconds delay(delay_us);
    try {
        std::printf("writing the tables in %s ...\n", root.path.c_str());
        std::fflush(stdout);
        std::vector<bench::ScatteredTable> tables;
        for (int permille : {1000, 500, 100, 10, 1}) tables.push_back({1'000'000, permille});
        for (const auto& t : tables) bench::write_scattered(table_dir(root.path, t), t);

        // Each run of the program and of the minimal reader writes the
        // edit's "7" into the last page's code; the next run reads it as
        // any other value.
        std::vector<std::vector<Cost>> ours;
        std::vector<std::vector<MinimalCost>> minimal;
        std::vector<std::vector<std::vector<double>>> our_ms, min_ms; // [table][action][run]
        for (const auto& t : tables) {
            const fs::path dir = table_dir(root.path, t);
            run_program(dir, t,
                        std::chrono::microseconds(0)); // warm-up: the page cache holds the table
            std::vector<std::vector<double>> o(actions().size()), m(actions().size());
            std::vector<Cost> last;
            std::vector<MinimalCost> last_min;
            for (int r = 0; r < runs; ++r) {
                last = run_program(dir, t, delay);
                last_min = run_minimal(dir, t, delay);
                for (std::size_t a = 0; a < actions().size(); ++a) {
                    o[a].push_back(last[a].ms);
                    m[a].push_back(last_min[a].ms);
                }
            }
            ours.push_back(std::move(last));
            minimal.push_back(std::move(last_min));
            our_ms.push_back(std::move(o));
            min_ms.push_back(std::move(m));
        }
        print_reads(tables, ours, minimal);

        std::printf("\ntimes with %.1f ms per read, median of %d runs: the program / the minimal "
                    "reader, ms\n",
                    static_cast<double>(delay_us) / 1000.0, runs);
        std::printf("  %-18s", "visible");
        for (const auto& t : tables) std::printf("%16s", percent(t.permille).c_str());
        std::printf("\n");
        for (std::size_t a = 0; a < actions().size(); ++a) {
            std::printf("  %-18s", actions()[a].name);
            for (std::size_t i = 0; i < tables.size(); ++i) {
                char cell[32];
                std::snprintf(cell, sizeof cell, "%.2f / %.2f", bench::median(our_ms[i][a]),
                              bench::median(min_ms[i][a]));
                std::printf("%16s", cell);
            }
            std::printf("\n");
        }
        const std::size_t one_percent = 3;
        for (std::size_t a : {std::size_t{0}, std::size_t{1}}) {
            const double ratio =
                bench::median(our_ms[one_percent][a]) / bench::median(min_ms[one_percent][a]);
            std::printf("  %-40s %6.2f    (limit 1.50)",
                        (std::string(actions()[a].name) + " on 1 % visible, ratio").c_str(), ratio);
            verdict(ratio <= 1.5);
        }

        // The size of the table does not count.
        std::printf(
            "\nthe size of the table: reads (and ms with the delay) of the program, peak memory\n");
        std::printf("  %-22s %14s %14s %14s %14s %12s\n", "records, visible", "first frame",
                    "Ctrl+PgUp", "PgDn", "Ctrl+PgDn", "memory KiB");
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        for (int permille : {1000, 10}) {
            std::vector<int> reads_seen;
            std::vector<double> kib;
            for (std::uint64_t records :
                 {10ull, 1000ull, 100'000ull, 10'000'000ull, 100'000'000ull}) {
                const bench::ScatteredTable t{records, permille};
                const fs::path dir = table_dir(root.path, t);
                bench::write_scattered(dir, t);
                run_program(dir, t, std::chrono::microseconds(0));
                const std::vector<Cost> c = run_program(dir, t, delay);
                std::vector<double> peaks;
                for (int k = 0; k < 3; ++k)
                    peaks.push_back(static_cast<double>(bench::child_peak_kib(self, dir)));
                kib.push_back(bench::median(peaks));
                char name[48];
                std::snprintf(name, sizeof name, "%llu, %s",
                              static_cast<unsigned long long>(records), percent(permille).c_str());
                std::printf("  %-22s", name);
                for (std::size_t a :
                     {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{7}}) {
                    char cell[32];
                    std::snprintf(cell, sizeof cell, "%zu (%.1f)", c[a].counts.reads.size(),
                                  c[a].ms);
                    std::printf(" %14s", cell);
                    if (records >= 100'000)
                        reads_seen.push_back(static_cast<int>(c[a].counts.reads.size()));
                }
                std::printf(" %12.0f\n", kib.back());
            }
            // From the tables larger than one window on, the same reads.
            const std::size_t per = 4;
            bool same = true;
            for (std::size_t i = per; i < reads_seen.size(); ++i)
                same = same && reads_seen[i] == reads_seen[i % per];
            std::printf("  %-40s",
                        ("reads the same from 100,000 records on, " + percent(permille)).c_str());
            verdict(same);
            std::printf("  %-40s %6.0f KiB (limit 1024)",
                        ("memory, largest less smallest, " + percent(permille)).c_str(),
                        kib.back() - kib.front());
            verdict(kib.back() - kib.front() <= 1024);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_reads: %s\n", e.what());
        return 1;
    }
    return failed ? 1 : 0;
}
