// The built program in a pseudo-terminal (xterm-256color, 25 x 80) with the
// real terminal driver: how long it takes until the first grid is on the
// terminal, and every byte it writes for it and for a key.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace bench {

// The screen before and after a key, as the terminal showed it: the text
// of each row, then each cell's colours, as bench/bare_curses_scroll reads
// them.
struct FramePair {
    std::string before, after;
};

struct TerminalBytes {
    std::size_t first_frame = 0; // from start until the first grid is shown
    std::size_t down_move = 0;   // a Down that moves the highlight one row
    std::size_t down_scroll = 0; // a Down on the last row: the grid scrolls by one record
    std::size_t up_scroll = 0;   // an Up on the top row: the grid scrolls back by one record
    std::size_t way_out = 0;     // ESC in the grid until the program has ended
    unsigned long long first_frame_writes = 0, down_writes = 0, pgdn_writes = 0,
                       down_scroll_writes = 0, up_scroll_writes = 0; // write() calls
    std::string down_bytes; // what the Down that moves the highlight sent
    FramePair down_scroll_frames, up_scroll_frames;
};

// Runs the program in `dir`, which must hold an item table of at least 31
// records (so that the grid is full and can scroll).
TerminalBytes measure_terminal_bytes(const std::filesystem::path& dir);

// The bytes a plain curses program (bench/bare_curses_scroll.c) sends to
// bring the same terminal from `frames.before` to `frames.after`; `dir`
// takes the frames' files.
std::size_t bare_curses_bytes(const std::filesystem::path& dir, const FramePair& frames);

// A Down's answer against the same bytes echoed in one write by
// bench/echo_bytes.c: the time from the key until all its bytes are on the
// terminal, medians of `runs` keys each, taken in turn.
struct KeyAnswer {
    double down_ms = 0, echo_ms = 0;
};
KeyAnswer compare_down_with_echo(const std::filesystem::path& dir, const std::string& down_bytes,
                                 int runs);

struct FirstFrame {
    double ms = 0;     // from the start until `ready` was on the terminal
    long peak_kib = 0; // the process's peak memory (VmHWM) then
};

// Starts `binary` in `dir` and waits until the terminal's last row shows
// `ready`; then sends `end_key` and expects exit code 0. Throws when the
// text never comes or the exit code is another.
FirstFrame first_frame_on_terminal(const std::string& binary, const std::filesystem::path& dir,
                                   std::string_view ready, std::string_view end_key);

// The same for the program, until its first grid is on the terminal (the
// first idle status text shown), ended with ESC.
FirstFrame program_first_frame(const std::filesystem::path& dir);

} // namespace bench
