// The program on a real terminal, through the end-to-end tests'
// pseudo-terminal.
#include "terminal_runs.hpp"

#include "e2e/pty_terminal.hpp"
#include "median.hpp"

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

namespace {

// Drives programs through a pseudo-terminal and measures the bytes, write calls and time of their
// answers. measure_terminal_bytes sends one run a fixed series of keys and takes its key figures
// as differences of running counts, so its steps depend on their order: each starts from the
// screen the last one left, and settle keeps a key's late output out of the next figure.
// bare_curses_bytes and compare_down_with_echo put frames and key bytes such as that run records
// through yardstick programs. first_frame_on_terminal times a fresh start until a given text
// stands on the last row.
constexpr const char* kIdleStatus = "Mod_1: 0 Mod_2: 1 Campo: COD";

// The line holds the label, blanks, a number and its unit; stol skips the blanks and stops at the
// unit. The process must still be running, as its memory lines go when it ends.
long peak_of(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    throw std::runtime_error("no VmHWM for process " + std::to_string(pid));
}

// The highlighted cell (bright white on red) stands in the code column on
// this screen row.
bool highlight_on(const e2e::PtyTerminal& t, int row) { return t.cell(row, 10).bg == 4; }

// Reads until `row` is highlighted and the status line reads idle on the
// first column, then until the program has been quiet for a while, so that
// every byte of the key is counted.
void settle(e2e::PtyTerminal& t, int row, const char* what) {
    // Screen rows count from 0: the grid's fifteen rows are 5 to 19 and the status line is 24.
    const bool ok = t.wait_until([row](const e2e::PtyTerminal& s) {
        return highlight_on(s, row) && s.row_text(24).find(kIdleStatus) != std::string::npos;
    });
    if (!ok)
        throw std::runtime_error(std::string("the grid did not show ") + what + ":\n" +
                                 t.screen_text());
    // A condition that is never true keeps the wait, and the reading with it, going for the time
    // given.
    t.wait_until([](const e2e::PtyTerminal&) { return false; }, std::chrono::milliseconds(300));
}

// The terminal's screen as bench/bare_curses_scroll reads a frame.
std::string frame_of(const e2e::PtyTerminal& t) {
    // The text rows come first, then one line of colours per row, with four characters for each
    // cell: two for the foreground, two for the background.
    std::string out;
    for (int r = 0; r < t.rows(); ++r) out += t.row_text(r) + "\n";
    auto hex = [](int colour) {
        static const char digits[] = "0123456789abcdef";
        // A colour outside the range still takes two characters, so the cells stay aligned.
        if (colour < 0 || colour > 255) return std::string("--");
        // Colour 196 gives "c4": 196 / 16 is 12 and the remainder is 4.
        return std::string{digits[colour / 16], digits[colour % 16]};
    };
    for (int r = 0; r < t.rows(); ++r) {
        for (int c = 0; c < t.cols(); ++c) {
            const e2e::ShownCell cell = t.cell(r, c);
            out += hex(cell.fg) + hex(cell.bg);
        }
        out += "\n";
    }
    return out;
}

// Until the program has been quiet for a while.
void quiet(e2e::PtyTerminal& t) {
    t.wait_until([](const e2e::PtyTerminal&) { return false; }, std::chrono::milliseconds(300));
}

} // namespace

TerminalBytes measure_terminal_bytes(const std::filesystem::path& dir) {
    e2e::Launch launch;
    launch.cwd = dir;
    e2e::PtyTerminal t(VARNELI_BIN, launch);
    TerminalBytes b;
    settle(t, 19, "its first frame");
    b.first_frame = t.bytes_received();
    // Where the write calls cannot be counted, the figure is 0, here and in the differences below.
    b.first_frame_writes = t.write_calls().value_or(0);

    // The first frame stands on the last record, so the highlight must go up before a Down can
    // move it.
    t.send(e2e::xterm::Up);
    settle(t, 18, "the record above the last");
    std::size_t before = t.bytes_received();
    unsigned long long writes = t.write_calls().value_or(0);
    t.send(e2e::xterm::Down);
    settle(t, 19, "the last record after Down");
    b.down_move = t.bytes_received() - before;
    // The bytes themselves are kept beside their number, since the echo program needs them to give
    // the same answer.
    b.down_bytes = t.received().substr(before);
    b.down_writes = t.write_calls().value_or(0) - writes;

    // PgDn from the first record: a page further on.
    t.send(e2e::xterm::CtrlPgUp);
    settle(t, 5, "the first record");
    writes = t.write_calls().value_or(0);
    const std::string first_page = t.screen_text();
    t.send(e2e::xterm::PgDn);
    // settle would not do here: the highlight is already on the top row before PgDn and may stay
    // there, so the old page would pass. A change of the screen's text shows that the new page has
    // come.
    if (!t.wait_until([&](const e2e::PtyTerminal& s) { return s.screen_text() != first_page; }))
        throw std::runtime_error("PgDn changed nothing:\n" + t.screen_text());
    t.wait_until([](const e2e::PtyTerminal&) { return false; }, std::chrono::milliseconds(300));
    b.pgdn_writes = t.write_calls().value_or(0) - writes;

    // To the last row of the first page, then one more: the grid scrolls.
    t.send(e2e::xterm::CtrlPgUp);
    settle(t, 5, "the first record");
    // Fourteen steps lead from row 5 to row 19 without scrolling.
    for (int i = 0; i < 14; ++i) t.send(e2e::xterm::Down);
    settle(t, 19, "the last row of the first page");
    b.down_scroll_frames.before = frame_of(t);
    before = t.bytes_received();
    writes = t.write_calls().value_or(0);
    t.send(e2e::xterm::Down);
    // The highlight is on row 19 both before and after this key, so code 16 on that row is the
    // sign that the grid has scrolled.
    t.wait_until([](const e2e::PtyTerminal& s) {
        return s.row_text(19).find("   16 ") != std::string::npos;
    });
    settle(t, 19, "the grid scrolled by one");
    b.down_scroll = t.bytes_received() - before;
    b.down_scroll_writes = t.write_calls().value_or(0) - writes;
    b.down_scroll_frames.after = frame_of(t);

    // Up to the top row, then one more: the grid scrolls back.
    for (int i = 0; i < 14; ++i) t.send(e2e::xterm::Up);
    // The page now holds records 2 to 16, so the highlight is on record 2 and one more Up brings
    // record 1 back.
    settle(t, 5, "the top row");
    b.up_scroll_frames.before = frame_of(t);
    before = t.bytes_received();
    writes = t.write_calls().value_or(0);
    t.send(e2e::xterm::Up);
    t.wait_until([](const e2e::PtyTerminal& s) {
        return s.row_text(5).find("    1 \xe2\x94\x82") != std::string::npos;
    });
    settle(t, 5, "the grid scrolled back by one");
    b.up_scroll = t.bytes_received() - before;
    b.up_scroll_writes = t.write_calls().value_or(0) - writes;
    b.up_scroll_frames.after = frame_of(t);

    before = t.bytes_received();
    t.send(e2e::xterm::Esc);
    if (t.wait_exit() != 0) throw std::runtime_error("the program did not end with exit code 0");
    // Counted after the exit, so that what the program sends to give the terminal back is
    // included.
    b.way_out = t.bytes_received() - before;
    return b;
}

std::size_t bare_curses_bytes(const std::filesystem::path& dir, const FramePair& frames) {
    const std::filesystem::path before = dir / "scroll_before.txt",
                                after = dir / "scroll_after.txt";
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete before the program that reads them starts.
    std::ofstream(before, std::ios::binary) << frames.before;
    std::ofstream(after, std::ios::binary) << frames.after;
    e2e::Launch launch;
    launch.cwd = dir;
    launch.args = {before.string(), after.string()};
    e2e::PtyTerminal t(BARE_CURSES_SCROLL_BIN, launch);
    quiet(t);
    if (t.bytes_received() == 0)
        throw std::runtime_error("the curses program showed nothing:\n" + t.error_output());
    // The first frame's bytes are set aside here; the first "x" brings the scroll that is counted,
    // the second ends the program.
    const std::size_t shown = t.bytes_received();
    t.send("x");
    quiet(t);
    const std::size_t scroll = t.bytes_received() - shown;
    t.send("x");
    t.wait_exit();
    return scroll;
}

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The time from sending `key` until `count` more bytes are on the terminal.
double answer_ms(e2e::PtyTerminal& t, std::string_view key, std::size_t count, const char* what) {
    // The count and the clock are both taken before the key is sent, so a fast answer is neither
    // missed nor shortened. `count` must not exceed what the key really brings, or the wait fails
    // and this throws.
    const std::size_t before = t.bytes_received();
    const auto t0 = Clock::now();
    t.send(key);
    if (!t.wait_until(
            [&](const e2e::PtyTerminal& s) { return s.bytes_received() >= before + count; }))
        throw std::runtime_error(std::string("no answer to ") + what);
    return ms_since(t0);
}

} // namespace

// Both programs stay running through all the rounds, so start-up does not enter the times. Each
// round times one Down in the program and then one in the echo, so that a change in the machine's
// load touches both sides alike.
KeyAnswer compare_down_with_echo(const std::filesystem::path& dir, const std::string& down_bytes,
                                 int runs) {
    const std::filesystem::path answer = dir / "down_answer.bin";
    std::ofstream(answer, std::ios::binary) << down_bytes;
    e2e::Launch launch;
    launch.cwd = dir;
    e2e::PtyTerminal program(VARNELI_BIN, launch);
    settle(program, 19, "its first frame");
    e2e::Launch echo_launch = launch;
    echo_launch.args = {answer.string()};
    e2e::PtyTerminal echo(ECHO_BYTES_BIN, echo_launch);
    if (!echo.wait_for_text("echo ready"))
        throw std::runtime_error("the echo program did not start");

    std::vector<double> down, echoed;
    for (int i = 0; i < runs; ++i) {
        // This Up is not timed; it only makes room for the Down that is.
        program.send(e2e::xterm::Up);
        settle(program, 18, "the record above the last");
        down.push_back(answer_ms(program, e2e::xterm::Down, down_bytes.size(), "Down"));
        settle(program, 19, "the last record after Down");
        // Gives the echo the same quiet before its key that settle gives the program.
        echo.wait_until([](const e2e::PtyTerminal&) { return false; },
                        std::chrono::milliseconds(300));
        echoed.push_back(answer_ms(echo, e2e::xterm::Down, down_bytes.size(), "the echoed key"));
    }
    program.send(e2e::xterm::Esc);
    echo.send("x");
    program.wait_exit();
    echo.wait_exit();
    KeyAnswer a;
    a.down_ms = median(down);
    a.echo_ms = median(echoed);
    return a;
}

FirstFrame first_frame_on_terminal(const std::string& binary, const std::filesystem::path& dir,
                                   std::string_view ready, std::string_view end_key) {
    e2e::Launch launch;
    launch.cwd = dir;
    // The clock starts before the terminal is made, so that starting the process counts as part of
    // the first frame.
    const auto t0 = std::chrono::steady_clock::now();
    e2e::PtyTerminal t(binary, launch);
    const bool shown = t.wait_until([ready](const e2e::PtyTerminal& s) {
        return s.row_text(s.rows() - 1).find(ready) != std::string::npos;
    });
    const auto t1 = std::chrono::steady_clock::now();
    if (!shown)
        throw std::runtime_error(binary + " showed no first frame in " + dir.string() + ":\n" +
                                 t.screen_text());
    FirstFrame f;
    f.ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
    // Read before the end key is sent, while the process still exists and waits with its first
    // frame shown.
    f.peak_kib = peak_of(t.pid());
    t.send(end_key);
    if (t.wait_exit() != 0) throw std::runtime_error(binary + " did not end with exit code 0");
    return f;
}

FirstFrame program_first_frame(const std::filesystem::path& dir) {
    return first_frame_on_terminal(VARNELI_BIN, dir, kIdleStatus, e2e::xterm::Esc);
}

} // namespace bench
