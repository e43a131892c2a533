// The built program in a pseudo-terminal (xterm-256color, 25 x 80) with the
// real terminal driver: how long it takes until the first grid is on the
// terminal, and every byte it writes for it and for a key.
#pragma once

#include <cstddef>
#include <filesystem>

namespace bench {

struct TerminalBytes {
    std::size_t first_frame = 0;  // from start until the first grid is shown
    std::size_t down_move = 0;    // a Down that moves the highlight one row
    std::size_t down_scroll = 0;  // a Down on the last row: the grid scrolls by one record
};

// Runs the program in `dir`, which must hold an item table of at least 31
// records (so that the grid is full and can scroll).
TerminalBytes measure_terminal_bytes(const std::filesystem::path& dir);

// Milliseconds from starting the program in `dir` until its first grid is
// on the terminal (the first idle status text shown); the program is then
// ended with ESC.
double first_frame_in_terminal_ms(const std::filesystem::path& dir);

} // namespace bench
