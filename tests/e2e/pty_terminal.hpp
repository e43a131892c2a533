// The end-to-end harness: runs a program in a pseudo-terminal of a given size
// and reads what it sends through libvterm, a terminal emulator, so that a
// test sees the screen a real terminal would show: characters, colours, the
// cursor. The program's error stream goes to a file of its own, apart from
// the terminal, and every byte it writes to the terminal is counted.
//
// Invariants: the program never outlives its PtyTerminal (the destructor
// kills it); every wait has a limit, generous enough never to be reached by
// a program that works, so a fault fails the test instead of hanging it.
// The limits never assert speed.
#pragma once

#include "e2e/emulator.hpp"

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;

// How long a wait may take before the test gives up on it.
inline constexpr std::chrono::milliseconds kPatience = 20s;

// The line discipline's modes and the screen the terminal shows: a shell
// needs the line edited and echoed, on the normal screen.
struct TerminalModes {
    bool canonical = false; // input by lines (ICANON)
    bool echo = false;      // typed characters echoed (ECHO)
    bool alternate_screen = false;
    bool bracketed_paste = false; // pastes marked (xterm's mode 2004)
};

// The locale a program is started in unless a launch names another: one
// that every Debian system has, with UTF-8 as its character set.
inline constexpr const char* kUtf8Locale = "C.UTF-8";

struct Launch {
    std::vector<std::string> args; // after the program's name
    int rows = 25;
    int cols = 80;
    std::string term = "xterm-256color";
    // The program's LANG; the caller's LANG, LANGUAGE and LC_* never reach it.
    std::string locale = kUtf8Locale;
    // Set for the program on top of the test's environment (LINES and
    // COLUMNS are always removed, as a terminal's size comes from the tty).
    std::vector<std::pair<std::string, std::string>> env;
    std::filesystem::path cwd; // empty: the test's own
    // Standard output to a file instead of the terminal (standard input and
    // error stay as they are); read it with standard_output().
    bool output_to_file = false;
    // The error stream on the terminal, as a console window of its own has
    // it, instead of in the file error_output() reads (which is then empty).
    bool errors_to_terminal = false;
};

class PtyTerminal {
  public:
    PtyTerminal(const std::string& program, const Launch& launch);
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    // Bytes as the keyboard sends them (see the xterm namespace below).
    void send(std::string_view bytes);
    // Changes the terminal's size, as a window resize does (the program gets
    // SIGWINCH).
    void resize(int rows, int cols);
    // Closes the terminal, as closing its window does (the program gets
    // SIGHUP and the end of its input); the screen stays as last read.
    void hang_up();

    // Reads the program's output until `done` holds for the screen. False
    // when the program ended, or the patience ran out, with `done` still
    // false.
    bool wait_until(const std::function<bool(const PtyTerminal&)>& done,
                    std::chrono::milliseconds patience = kPatience);
    // Waits until `text` shows anywhere on the screen.
    bool wait_for_text(std::string_view text, std::chrono::milliseconds patience = kPatience);
    // Reads until the program has ended and its last output is in; its exit
    // code (128 + n when killed by signal n), or nothing if it is still
    // running when the patience runs out.
    std::optional<int> wait_exit(std::chrono::milliseconds patience = kPatience);

    int rows() const { return screen_.rows(); }
    int cols() const { return screen_.cols(); }
    ShownCell cell(int row, int col) const { return screen_.cell(row, col); }
    std::string row_text(int row) const { return screen_.row_text(row); }
    std::string screen_text() const { return screen_.screen_text(); }
    bool screen_contains(std::string_view text) const { return screen_.screen_contains(text); }
    int cursor_row() const { return screen_.cursor_row(); }
    int cursor_col() const { return screen_.cursor_col(); }
    bool cursor_visible() const { return screen_.cursor_visible(); }
    // The modes the program left the terminal in, and its screen.
    TerminalModes modes() const;

    bool running() const { return !exit_code_.has_value(); }
    std::optional<int> exit_code() const { return exit_code_; }
    pid_t pid() const { return pid_; }
    // What the program wrote to its error stream so far.
    std::string error_output() const;
    // What it wrote to standard output when that went to a file.
    std::string standard_output() const;
    // Every byte the program has written to the terminal so far.
    std::size_t bytes_received() const { return bytes_received_; }
    // Those bytes themselves.
    const std::string& received() const { return received_; }
    // The write() calls the program has made so far, to any file (the
    // kernel's count); nothing once it has ended.
    std::optional<unsigned long long> write_calls() const;

  private:
    // Takes in what the program has sent, waiting at most `wait` for it.
    void pump(std::chrono::milliseconds wait);
    void reap(bool block);

    int master_ = -1;
    Emulator screen_;
    pid_t pid_ = -1;
    std::FILE* errors_ = nullptr;
    std::FILE* output_ = nullptr;
    bool output_closed_ = false;
    std::optional<int> exit_code_;
    std::size_t bytes_received_ = 0;
    std::string received_;
};

// A run without a terminal: standard input from `input` (a file, /dev/null
// when empty), standard output and error captured apart.
struct PlainRun {
    std::optional<int> exit_code; // nothing: still running at the limit (then killed)
    std::string out;
    std::string err;
};
PlainRun run_without_terminal(const std::string& program, const std::vector<std::string>& args,
                              const std::filesystem::path& cwd,
                              const std::filesystem::path& input = {},
                              std::chrono::milliseconds patience = kPatience);

// The program under test, from VARNELI_BIN; empty when not set.
std::string varneli_binary();

// Keys as xterm sends them in its default (normal cursor key) mode.
namespace xterm {
inline constexpr std::string_view Enter = "\r";
inline constexpr std::string_view Esc = "\x1b";
inline constexpr std::string_view Up = "\x1b[A";
inline constexpr std::string_view Down = "\x1b[B";
inline constexpr std::string_view Right = "\x1b[C";
inline constexpr std::string_view Left = "\x1b[D";
inline constexpr std::string_view Home = "\x1b[H";
inline constexpr std::string_view End = "\x1b[F";
inline constexpr std::string_view PgUp = "\x1b[5~";
inline constexpr std::string_view PgDn = "\x1b[6~";
inline constexpr std::string_view CtrlPgUp = "\x1b[5;5~";
inline constexpr std::string_view CtrlPgDn = "\x1b[6;5~";
inline constexpr std::string_view CtrlHome = "\x1b[1;5H";
inline constexpr std::string_view CtrlEnd = "\x1b[1;5F";
inline constexpr std::string_view CtrlLeft = "\x1b[1;5D";
inline constexpr std::string_view CtrlRight = "\x1b[1;5C";
inline constexpr std::string_view Ins = "\x1b[2~";
inline constexpr std::string_view Del = "\x1b[3~";
inline constexpr std::string_view Backspace = "\x7f";
inline constexpr std::string_view Tab = "\t";
inline constexpr std::string_view ShiftTab = "\x1b[Z";
inline constexpr std::string_view AltC = "\x1b"
                                         "c";
} // namespace xterm

} // namespace e2e
