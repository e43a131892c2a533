// bench_browse: the item grid's figures, printed side by side with their
// limits; exit code 1 when one is missed.
//
//   bench_browse [--dir DIR] [--runs N] [--startup-only]
//
// Tables are written into DIR (kept, and reused when already there) or into
// a temporary directory removed at the end. The times are medians of N runs
// (default 21) of the whole program in-process, taken alternately so that
// both sides of a ratio see the same machine; peak memory is measured in
// child processes of their own, the terminal bytes through the built
// program in a pseudo-terminal.
#include "bench_tables.hpp"
#include "median.hpp"
#include "peak_memory.hpp"
#include "startup_compare.hpp"
#include "terminal_runs.hpp"
#include "timed_driver.hpp"

#include "term/keys.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using bench::Clock;
namespace fs = std::filesystem;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

using bench::median;

bool failed = false;

void verdict(bool ok) {
    std::printf("  %s\n", ok ? "ok" : "OVER THE LIMIT");
    if (!ok) failed = true;
}

// A count printed beside its limit.
void count_at_most(const char* what, unsigned long long count, unsigned long long limit) {
    std::printf("  %-34s %10llu    (limit %llu)", what, count, limit);
    verdict(count <= limit);
}

// From start to the first key wait: the table opened, the columns sized,
// the last page read and the grid drawn.
double first_frame_ms(const fs::path& dir) {
    bench::TimedDriver d({});
    const auto t0 = Clock::now();
    if (bench::run_program(dir.string(), d) != 0 || d.waits().empty())
        throw std::runtime_error("run failed in " + dir.string());
    return ms(d.waits().front() - t0);
}

// Ctrl+PgUp to record 1 and Down over the deleted run to the next visible
// record: the grid's page fill after Ctrl+PgUp crosses the run, and Down
// lands on a record the crossing found. Both keys together cost the run
// crossed once; the Down key alone is printed beside it.
struct DownTimes {
    double both, down;
};
DownTimes down_over_deleted_ms(const fs::path& dir) {
    bench::TimedDriver d({rt::key::CtrlPgUp, rt::key::Down});
    if (bench::run_program(dir.string(), d) != 0 || d.waits().size() < 3)
        throw std::runtime_error("run failed");
    return {ms(d.waits()[2] - d.waits()[0]), ms(d.waits()[2] - d.waits()[1])};
}

// One edit of the code cell of the last record, end to end: ENTER opens
// the edit field, "7" is typed, ENTER accepts it; until the record is
// written and the grid redrawn and waiting for the next key.
double one_edit_ms(const fs::path& dir) {
    bench::TimedDriver d({rt::key::Enter, '7', rt::key::Enter});
    if (bench::run_program(dir.string(), d) != 0 || d.waits().size() < 4)
        throw std::runtime_error("edit run failed");
    return ms(d.waits()[3] - d.waits()[0]);
}

// The same bytes read sequentially with read() into a buffer as large as
// the table driver's large block.
double plain_read_ms(const fs::path& file, std::uint64_t offset, std::uint64_t bytes) {
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) throw std::runtime_error("cannot open " + file.string());
    std::vector<char> buf(256 * 1024);
    const auto t0 = Clock::now();
    ::lseek(fd, static_cast<off_t>(offset), SEEK_SET);
    std::uint64_t left = bytes;
    unsigned sum = 0;
    while (left > 0) {
        const ssize_t n = ::read(fd, buf.data(), std::min<std::uint64_t>(left, buf.size()));
        if (n <= 0) break;
        sum += static_cast<unsigned char>(buf[0]);
        left -= static_cast<std::uint64_t>(n);
    }
    const auto t1 = Clock::now();
    ::close(fd);
    if (left != 0) throw std::runtime_error("short read");
    if (sum == 1u) std::printf(" "); // keeps the reads from being optimised away
    return ms(t1 - t0);
}

int child_memory(const char* dir) {
    bench::TimedDriver d({});
    if (bench::run_program(dir, d) != 0) return 1;
    return bench::print_peak_kib();
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--child-memory") == 0) return child_memory(argv[2]);
    bench::TempRoot root;
    int runs = 21;
    bool startup_only = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dir") == 0 && i + 1 < argc)
            root.path = argv[++i];
        else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--startup-only") == 0)
            startup_only = true;
        else {
            std::fprintf(stderr, "usage: bench_browse [--dir DIR] [--runs N] [--startup-only]\n");
            return 2;
        }
    }
    if (root.path.empty()) {
        root.path =
            fs::temp_directory_path() / ("varneli-bench-" + std::to_string(std::random_device{}()));
        root.remove = true;
    }
    try {
        constexpr std::uint32_t kHuge = 10'000'000, kSmall = 10, kDeletedRun = 1'000'000;
        const fs::path huge = root.path / "huge", small = root.path / "small",
                       deleted = root.path / "deleted", grid = root.path / "grid",
                       island = root.path / "island", edit = root.path / "edit";
        std::printf("writing the tables in %s ...\n", root.path.c_str());
        std::fflush(stdout);
        bench::write_items(huge, kHuge);
        bench::write_items(small, kSmall);

        const bench::StartupFigures startup = bench::compare_with_bare(small, huge, runs);
        if (!bench::print_startup_figures(startup, runs)) failed = true;
        if (startup_only) return failed ? 1 : 0;

        bench::write_items(deleted, kDeletedRun + 20, kDeletedRun);
        bench::write_items(grid, 40);
        // One visible record, the deleted run, one visible record.
        bench::write_items(island, kDeletedRun + 2, kDeletedRun);
        bench::write_items(edit, 40);

        // Warm-up: the page cache holds what both sides read.
        first_frame_ms(small);
        first_frame_ms(huge);
        std::vector<double> in_small, in_huge, tty_small, tty_huge;
        for (int i = 0; i < 10 * runs; ++i) {
            in_small.push_back(first_frame_ms(small));
            in_huge.push_back(first_frame_ms(huge));
        }
        for (int i = 0; i < runs; ++i) {
            tty_small.push_back(bench::program_first_frame(small).ms);
            tty_huge.push_back(bench::program_first_frame(huge).ms);
        }
        const double ts = median(tty_small), th = median(tty_huge);
        std::printf("\nfirst frame: the program started until its grid is on the terminal, median "
                    "of %d runs\n",
                    runs);
        std::printf("  %-34s %10.3f ms\n", "10 records", ts);
        std::printf("  %-34s %10.3f ms\n", "10,000,000 records", th);
        std::printf("  %-34s %10.2f    (limit 1.20)", "ratio", th / ts);
        verdict(th / ts <= 1.2);
        const double a = median(in_small), b = median(in_huge);
        std::printf("first frame in-process, screen model only (no terminal, no process start), "
                    "median of %d\n",
                    10 * runs);
        std::printf("  %-34s %10.3f ms\n", "10 records", a);
        std::printf("  %-34s %10.3f ms\n", "10,000,000 records", b);
        std::printf("  %-34s %10.3f ms (ratio %.2f)\n", "difference", b - a, b / a);

        // The deleted run: records 2 to kDeletedRun + 1.
        const tools::TableWriter layout = bench::layout();
        const std::uint64_t bytes = std::uint64_t{kDeletedRun} * layout.record_length();
        const std::uint64_t offset = layout.record_offset(2);
        plain_read_ms(deleted / "ITENS.dbf", offset, bytes);
        down_over_deleted_ms(deleted);
        std::vector<double> downs, down_keys, reads;
        for (int i = 0; i < runs; ++i) {
            const DownTimes t = down_over_deleted_ms(deleted);
            downs.push_back(t.both);
            down_keys.push_back(t.down);
            reads.push_back(plain_read_ms(deleted / "ITENS.dbf", offset, bytes));
        }
        const double d = median(downs), r = median(reads);
        std::printf(
            "\nCtrl+PgUp and Down over 1,000,000 deleted records (%.1f MB), median of %d runs\n",
            bytes / 1e6, runs);
        std::printf("  %-34s %10.3f ms\n", "Ctrl+PgUp and Down", d);
        std::printf("  %-34s %10.3f ms\n", "of which the Down key", median(down_keys));
        std::printf("  %-34s %10.3f ms\n", "plain read(), 256 KiB buffer", r);
        std::printf("  %-34s %10.2f    (limit 2.00)", "ratio", d / r);
        verdict(d / r <= 2.0);

        // Opening on the last record of the island table: the grid's page
        // runs back over the deleted run to the first record and the rows
        // are filled forward again from there.
        const fs::path island_file = island / "ITENS.dbf";
        const std::uint64_t island_bytes = fs::file_size(island_file);
        first_frame_ms(island);
        plain_read_ms(island_file, 0, island_bytes);
        std::vector<double> opens, whole;
        for (int i = 0; i < runs; ++i) {
            opens.push_back(first_frame_ms(island));
            whole.push_back(plain_read_ms(island_file, 0, island_bytes));
        }
        const double o = median(opens), w = median(whole);
        std::printf("\nfirst frame on 1 visible, 1,000,000 deleted, 1 visible (%.1f MB), median of "
                    "%d runs\n",
                    static_cast<double>(island_bytes) / 1e6, runs);
        std::printf("  %-34s %10.3f ms\n", "first frame in-process", o);
        std::printf("  %-34s %10.3f ms\n", "plain read() of the file", w);
        std::printf("  %-34s %10.2f    (limit 1.30)", "ratio", o / w);
        verdict(o / w <= 1.3);

        one_edit_ms(edit);
        std::vector<double> edits;
        for (int i = 0; i < runs; ++i) edits.push_back(one_edit_ms(edit));
        std::printf("\none edit: ENTER, a typed value, ENTER, until the record is written and the "
                    "grid redrawn\n");
        std::printf("  %-34s %10.3f ms (median of %d runs)\n", "edit of the code cell",
                    median(edits), runs);

        const std::string self = fs::read_symlink("/proc/self/exe").string();
        std::vector<double> m_small, m_huge;
        for (int i = 0; i < 3; ++i) {
            m_small.push_back(static_cast<double>(bench::child_peak_kib(self, small)));
            m_huge.push_back(static_cast<double>(bench::child_peak_kib(self, huge)));
        }
        const double ms_ = median(m_small), mh = median(m_huge);
        std::printf("\npeak memory (VmHWM of a child process), median of 3\n");
        std::printf("  %-34s %10.0f KiB\n", "10 records", ms_);
        std::printf("  %-34s %10.0f KiB\n", "10,000,000 records", mh);
        std::printf("  %-34s %10.0f KiB (limit 1024)", "difference", mh - ms_);
        verdict(mh - ms_ <= 1024);

        const bench::TerminalBytes t = bench::measure_terminal_bytes(grid);
        std::printf("\nbytes sent to the terminal (xterm-256color, 25 x 80, terminal driver)\n");
        count_at_most("first whole frame", t.first_frame, 6144);
        count_at_most("Down, highlight one row lower", t.down_move, 45);
        count_at_most("Down on the last row (scroll)", t.down_scroll, 300);
        count_at_most("Up on the top row (scroll)", t.up_scroll, 300);
        count_at_most("ESC, the way out", t.way_out, 96);
        std::printf("the same scrolls by a bare curses program, from the program's frame before "
                    "to the one after\n");
        std::printf("  %-34s %10zu\n", "Down on the last row (scroll)",
                    bench::bare_curses_bytes(grid, t.down_scroll_frames));
        std::printf("  %-34s %10zu\n", "Up on the top row (scroll)",
                    bench::bare_curses_bytes(grid, t.up_scroll_frames));
        std::printf("write() calls (the kernel's count of the process)\n");
        count_at_most("first whole frame", t.first_frame_writes, 1);
        count_at_most("Down, highlight one row lower", t.down_writes, 1);
        count_at_most("PgDn a page further", t.pgdn_writes, 1);
        count_at_most("Down on the last row (scroll)", t.down_scroll_writes, 1);
        count_at_most("Up on the top row (scroll)", t.up_scroll_writes, 1);

        const bench::KeyAnswer key = bench::compare_down_with_echo(grid, t.down_bytes, runs);
        std::printf("\nDown from the key to its answer on the terminal, against an echo of the "
                    "same %zu bytes in\n"
                    "one write, same terminal, taken in turn, median of %d runs\n",
                    t.down_bytes.size(), runs);
        std::printf("  %-34s %10.3f ms\n", "Down, highlight one row lower", key.down_ms);
        std::printf("  %-34s %10.3f ms\n", "echo of the same bytes", key.echo_ms);
        std::printf("  %-34s %10.2f    (limit 1.30)", "ratio", key.down_ms / key.echo_ms);
        verdict(key.down_ms / key.echo_ms <= 1.3);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_browse: %s\n", e.what());
        return 1;
    }
    return failed ? 1 : 0;
}
