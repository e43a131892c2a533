// Runs both programs through the end-to-end tests' pseudo-terminal. The
// program's frame is there once its idle status text is on the last row,
// the bare program's once its own closing text is.
#include "startup_compare.hpp"

#include "e2e/pty_terminal.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

namespace {

constexpr const char* kProgramReady = "Mod_1: 0 Mod_2: 1 Campo: COD";
constexpr const char* kBareReady = "bare frame shown";

struct Run {
    double ms = 0;
    long kib = 0;
};

long peak_of(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    throw std::runtime_error("no VmHWM for process " + std::to_string(pid));
}

Run run_until_shown(const std::string& binary, const std::filesystem::path& dir, const char* ready) {
    e2e::Launch launch;
    launch.cwd = dir;
    const auto t0 = std::chrono::steady_clock::now();
    e2e::PtyTerminal t(binary, launch);
    const bool shown = t.wait_until([ready](const e2e::PtyTerminal& s) {
        return s.row_text(24).find(ready) != std::string::npos;
    });
    const auto t1 = std::chrono::steady_clock::now();
    if (!shown) throw std::runtime_error(binary + " showed no first frame:\n" + t.screen_text());
    Run r;
    r.ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
    r.kib = peak_of(t.pid());
    t.send(e2e::xterm::Esc);
    if (t.wait_exit() != 0) throw std::runtime_error(binary + " did not end with exit code 0");
    return r;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

StartupFigures compare_with_bare(const std::filesystem::path& small_dir, const std::filesystem::path& huge_dir,
                                 int runs) {
    // Warm-up: both binaries and their libraries in the page cache.
    run_until_shown(VARNELI_BIN, small_dir, kProgramReady);
    run_until_shown(BARE_CURSES_BIN, small_dir, kBareReady);
    std::vector<double> program_ms, bare_ms, program_kib, bare_kib;
    for (int i = 0; i < runs; ++i) {
        program_ms.push_back(run_until_shown(VARNELI_BIN, small_dir, kProgramReady).ms);
        bare_ms.push_back(run_until_shown(BARE_CURSES_BIN, small_dir, kBareReady).ms);
    }
    for (int i = 0; i < 3; ++i) {
        program_kib.push_back(static_cast<double>(run_until_shown(VARNELI_BIN, huge_dir, kProgramReady).kib));
        bare_kib.push_back(static_cast<double>(run_until_shown(BARE_CURSES_BIN, huge_dir, kBareReady).kib));
    }
    StartupFigures f;
    f.program_ms = median(program_ms);
    f.bare_ms = median(bare_ms);
    f.program_kib = static_cast<long>(median(program_kib));
    f.bare_kib = static_cast<long>(median(bare_kib));
    return f;
}

bool print_startup_figures(const StartupFigures& f, int runs) {
    const double time_ratio = f.program_ms / f.bare_ms;
    const double memory_ratio = static_cast<double>(f.program_kib) / static_cast<double>(f.bare_kib);
    const bool time_ok = time_ratio <= 1.2, memory_ok = memory_ratio <= 1.5;
    std::printf("\nfirst frame against a bare curses program's full frame, same terminal, median of %d runs\n", runs);
    std::printf("  %-34s %10.3f ms\n", "varneli, 10 records", f.program_ms);
    std::printf("  %-34s %10.3f ms\n", "bare curses program", f.bare_ms);
    std::printf("  %-34s %10.2f    (limit 1.20)  %s\n", "ratio", time_ratio, time_ok ? "ok" : "OVER THE LIMIT");
    std::printf("peak memory at the first key wait (VmHWM), median of 3\n");
    std::printf("  %-34s %10ld KiB\n", "varneli, 10,000,000 records", f.program_kib);
    std::printf("  %-34s %10ld KiB\n", "bare curses program", f.bare_kib);
    std::printf("  %-34s %10.2f    (limit 1.50)  %s\n", "ratio", memory_ratio, memory_ok ? "ok" : "OVER THE LIMIT");
    return time_ok && memory_ok;
}

} // namespace bench
