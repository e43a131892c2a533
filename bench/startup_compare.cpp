// Runs the three programs through the end-to-end tests' pseudo-terminal.
// The program's frame is there once its idle status text is on the last
// row, each yardstick's once its own closing text is.
#include "startup_compare.hpp"

#include "median.hpp"
#include "terminal_runs.hpp"

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace bench {

namespace {

constexpr const char* kBareReady = "bare frame shown";
constexpr const char* kMinimalReady = "minimal frame shown";

// Any key ends the bare program; ESC would keep it a second in case a
// sequence followed.
FirstFrame bare_first_frame(const std::filesystem::path& dir) {
    return first_frame_on_terminal(BARE_CURSES_BIN, dir, kBareReady, "x");
}

FirstFrame minimal_first_frame(const std::filesystem::path& dir) {
    return first_frame_on_terminal(MINIMAL_FRAME_BIN, dir, kMinimalReady, "x");
}

FirstFrame minimal_terminal_first_frame(const std::filesystem::path& dir) {
    return first_frame_on_terminal(MINIMAL_TERMINAL_FRAME_BIN, dir, kMinimalReady, "x");
}

// Each start follows the same quiet time, whatever the run before it left
// behind (the program flushes and closes its table after ESC; the bare
// program ends at once).
void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }

} // namespace

StartupFigures compare_with_bare(const std::filesystem::path& small_dir,
                                 const std::filesystem::path& huge_dir, int runs) {
    // Warm-up: both binaries and their libraries in the page cache.
    program_first_frame(small_dir);
    bare_first_frame(small_dir);
    minimal_first_frame(small_dir);
    minimal_terminal_first_frame(small_dir);
    std::vector<double> program_ms, bare_ms, minimal_ms, minimal_terminal_ms, program_kib, bare_kib;
    for (int i = 0; i < runs; ++i) {
        settle();
        program_ms.push_back(program_first_frame(small_dir).ms);
        settle();
        bare_ms.push_back(bare_first_frame(small_dir).ms);
        settle();
        minimal_ms.push_back(minimal_first_frame(small_dir).ms);
        settle();
        minimal_terminal_ms.push_back(minimal_terminal_first_frame(small_dir).ms);
    }
    for (int i = 0; i < 3; ++i) {
        program_kib.push_back(static_cast<double>(program_first_frame(huge_dir).peak_kib));
        bare_kib.push_back(static_cast<double>(bare_first_frame(huge_dir).peak_kib));
    }
    StartupFigures f;
    f.program_ms = median(program_ms);
    f.bare_ms = median(bare_ms);
    f.minimal_ms = median(minimal_ms);
    f.minimal_terminal_ms = median(minimal_terminal_ms);
    f.program_kib = static_cast<long>(median(program_kib));
    f.bare_kib = static_cast<long>(median(bare_kib));
    return f;
}

bool print_startup_figures(const StartupFigures& f, int runs) {
    const double time_ratio = f.program_ms / f.bare_ms;
    const double minimal_ratio = f.program_ms / f.minimal_ms;
    const double memory_ratio =
        static_cast<double>(f.program_kib) / static_cast<double>(f.bare_kib);
    const bool time_ok = time_ratio <= 0.9, minimal_ok = minimal_ratio <= 1.5,
               memory_ok = memory_ratio <= 1.5;
    std::printf("\nfirst frame against a bare curses program's full frame and a minimal program's, "
                "same terminal,\n"
                "taken in turn, median of %d runs\n",
                runs);
    std::printf("  %-34s %10.3f ms\n", "varneli, 10 records", f.program_ms);
    std::printf("  %-34s %10.3f ms\n", "bare curses program", f.bare_ms);
    std::printf("  %-34s %10.3f ms\n", "minimal program (one write)", f.minimal_ms);
    std::printf("  %-34s %10.3f ms\n", "the same after locale and terminfo", f.minimal_terminal_ms);
    std::printf("  %-34s %10.2f    (limit 0.90)  %s\n", "ratio to the bare program", time_ratio,
                time_ok ? "ok" : "OVER THE LIMIT");
    std::printf("  %-34s %10.2f    (limit 1.50)  %s\n", "ratio to the minimal program",
                minimal_ratio, minimal_ok ? "ok" : "OVER THE LIMIT");
    std::printf("  %-34s %10.2f\n", "that one's ratio to the bare one",
                f.minimal_terminal_ms / f.bare_ms);
    std::printf("peak memory at the first key wait (VmHWM), median of 3\n");
    std::printf("  %-34s %10ld KiB\n", "varneli, 10,000,000 records", f.program_kib);
    std::printf("  %-34s %10ld KiB\n", "bare curses program", f.bare_kib);
    std::printf("  %-34s %10.2f    (limit 1.50)  %s\n", "ratio", memory_ratio,
                memory_ok ? "ok" : "OVER THE LIMIT");
    return time_ok && minimal_ok && memory_ok;
}

} // namespace bench
