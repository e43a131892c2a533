// The program against the bare curses program and the minimal program of
// the project's own (bench/minimal_frame.c), and beside them the minimal
// program that reads the locale and the terminal's description first: all
// started in the same
// pseudo-terminal (xterm-256color, 25 x 80), in turn, until their first
// whole frame is on the terminal; and the peak memory of the program and
// the bare one, read from /proc while it waits for its first key.
#pragma once

#include <filesystem>

namespace bench {

struct StartupFigures {
    double program_ms = 0, bare_ms = 0, minimal_ms = 0; // first frame, medians
    double minimal_terminal_ms = 0;
    long program_kib = 0, bare_kib = 0; // VmHWM at the first key wait, medians
};

// First frame with the table in `small_dir`, peak memory with the one in
// `huge_dir`; `runs` runs of each side.
StartupFigures compare_with_bare(const std::filesystem::path& small_dir,
                                 const std::filesystem::path& huge_dir, int runs);

// Prints the figures beside their limits; false when one is missed.
bool print_startup_figures(const StartupFigures& f, int runs);

} // namespace bench
