// The curses driver: the only code that talks to ncurses.
//
// Output: a copy of what was last shown lets show() hand ncurses only the
// cells that changed, as runs of wide characters placed without moving the
// cursor (so the bottom-right cell never scrolls); ncurses then sends the
// least it can, and the repaint leaves in one write. Colour pairs are
// allocated as attributes first appear.
//
// Input: standard input is polled and read here, beside the signal pipe, and
// fed to the key decoder with the time of reading. A pending ESC bounds the
// wait by its deadline; the decoder is asked to expire it only after a look
// at the input found nothing more.
#include "term/curses/curses_driver.hpp"

#include "term/curses/color_map.hpp"
#include "term/curses/frame_output.hpp"
#include "term/curses/signal_pipe.hpp"
#include "term/key_decoder.hpp"
#include "text/cp437.hpp"
#include "vm/exit.hpp"

#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <langinfo.h>
#include <map>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <system_error>
#include <termios.h>
#include <unordered_map>
#include <unistd.h>
#include <vector>

namespace rt {

namespace {

using Clock = KeyDecoder::Clock;

// Makes the character type UTF-8 so that wide output works; the other
// categories stay "C", so numbers keep their point whatever the user's locale.
void use_utf8_ctype() {
    if (std::setlocale(LC_CTYPE, "") != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "C.utf8");
}

// A string capability of the terminal's description, or nullptr.
const char* capability(const char* name) {
    const char* s = ::tigetstr(name);
    return s == reinterpret_cast<const char*>(-1) ? nullptr : s;
}

// The wide character that shows a byte; '?' should the locale give its glyph
// another width than one cell, so that the layout never shifts.
wchar_t glyph_of(std::uint8_t b) {
    const auto wc = static_cast<wchar_t>(cp437::to_unicode(b));
    return ::wcwidth(wc) == 1 ? wc : L'?';
}

} // namespace

struct CursesDriver::State {
    SCREEN* screen = nullptr;
    bool started = false;
    int saved_cursor = 1;        // curs_set as found
    int cursor_visibility = -1;  // as last set; -1 unknown

    curses::SignalPipe signals;
    curses::FaultRestore fault_restore;
    KeyDecoder decoder;
    std::deque<int> keys;

    curses::Palette palette = curses::Palette::Mono;
    std::map<std::pair<int, int>, short> pairs;  // (fg, bg) -> pair number
    short next_pair = 1;

    // What the terminal shows, in model coordinates over the visible part.
    std::vector<Cell> shown;
    int shown_rows = 0, shown_cols = 0;
    bool shown_valid = false;
    int shown_cursor_row = -1, shown_cursor_col = -1;

    short pair_for(int fg, int bg) {
        if (palette == curses::Palette::Mono) return 0;
        auto it = pairs.find({fg, bg});
        if (it != pairs.end()) return it->second;
        // Out of pairs: the terminal's own colours, rather than a wrong pair.
        if (next_pair >= COLOR_PAIRS || next_pair == SHRT_MAX) return 0;
        const short n = next_pair++;
        ::init_pair(n, static_cast<short>(fg), static_cast<short>(bg));
        pairs.emplace(std::make_pair(fg, bg), n);
        return n;
    }

    // Each (byte, attribute) a screen uses is turned into its ncurses cell
    // once per start: building the cell is most of the driver's own cost
    // of a frame, and a screen holds few distinct ones. A cell whose glyph
    // is printable ASCII also gets its narrow form, which ncurses stores
    // without asking the locale for the character's width.
    struct CursesCell {
        cchar_t wide;
        chtype narrow = 0;  // 0: the glyph needs the wide form
    };
    std::unordered_map<std::uint16_t, CursesCell> cells;

    const CursesCell& cell_of(const Cell& c) {
        const auto key = static_cast<std::uint16_t>(c.ch | (static_cast<unsigned>(c.attr) << 8));
        auto it = cells.find(key);
        if (it == cells.end()) it = cells.emplace(key, make_cell(c)).first;
        return it->second;
    }

    CursesCell make_cell(const Cell& c) {
        const curses::DeviceColors dc = curses::device_colors(c.attr, palette);
        attr_t attrs = A_NORMAL;
        if (dc.bold) attrs |= A_BOLD;
        if (dc.reverse) attrs |= A_REVERSE;
        const short pair = pair_for(dc.fg, dc.bg);
        const wchar_t glyph = glyph_of(c.ch);
        const wchar_t text[2] = {glyph, L'\0'};
        CursesCell out;
        ::setcchar(&out.wide, text, attrs, pair, nullptr);
        // A narrow cell holds its pair in eight bits.
        if (glyph >= 0x20 && glyph < 0x7F && pair < 256)
            out.narrow = static_cast<chtype>(glyph) | attrs | static_cast<chtype>(COLOR_PAIR(pair));
        return out;
    }

    void forget_shown() {
        shown_valid = false;
        shown_cursor_row = shown_cursor_col = -1;
    }

    // A look without waiting that found nothing stands for a millisecond:
    // the program looks for typed-ahead keys between every two rows it
    // paints, and asking the terminal each time would cost more than the
    // painting. A key typed meanwhile is taken at the next look after that,
    // or at the next wait, which always asks.
    static constexpr std::chrono::milliseconds kQuietLookLasts{1};
    bool quiet_look = false;
    Clock::time_point quiet_look_at{};

    // Signals caught since the last look, kept until they are acted on: a
    // resize as soon as anyone asks for the size, an ending at a key wait.
    bool resize_pending = false;
    int terminate_pending = 0;

    void take_signals() {
        for (int signo : signals.drain()) {
            if (signo == SIGWINCH) resize_pending = true;
            else if (terminate_pending == 0) terminate_pending = signo;
        }
    }

    // Takes the terminal's new size after the signals caught so far; true
    // when it had changed.
    bool apply_resize() {
        take_signals();
        return resize_if_pending();
    }

    // The same for signals already taken.
    bool resize_if_pending() {
        if (!resize_pending) return false;
        resize_pending = false;
        struct winsize ws {};
        if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
            ::resizeterm(ws.ws_row, ws.ws_col);
        // The terminal may have rewrapped or cleared what it showed.
        ::clearok(curscr, TRUE);
        forget_shown();
        return true;
    }
};

CursesDriver::CursesDriver() : state_(std::make_unique<State>()) {}

CursesDriver::~CursesDriver() { stop(); }

void CursesDriver::start() {
    State& s = *state_;
    if (s.started) return;
    if (!::isatty(STDIN_FILENO)) throw std::runtime_error("varneli: standard input is not a terminal");
    if (!::isatty(STDOUT_FILENO)) throw std::runtime_error("varneli: standard output is not a terminal");
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') throw std::runtime_error("varneli: TERM is not set");

    use_utf8_ctype();
    // Caught before ncurses starts, so that it installs no handlers of its
    // own for them (its own would end the process or read the input).
    std::vector<int> caught = curses::ending_signals();
    caught.push_back(SIGWINCH);
    s.signals.install(caught);
    struct termios found {};
    const bool modes_found = ::tcgetattr(STDIN_FILENO, &found) == 0;

    // The size from the terminal itself, not from LINES/COLUMNS left over in
    // the environment.
    ::use_env(TRUE);
    ::use_tioctl(TRUE);
    s.screen = ::newterm(term, stdout, stdin);
    if (s.screen == nullptr) throw std::runtime_error(std::string("varneli: unknown terminal type \"") + term + "\"");
    ::set_term(s.screen);
    s.started = true;
    if (capability("cup") == nullptr)
        throw std::runtime_error(std::string("varneli: the terminal \"") + term + "\" cannot place the cursor");
    if (modes_found) {
        std::string restore;
        for (const char* name : {"sgr0", "cnorm", "rmcup"})
            if (const char* bytes = capability(name)) restore += bytes;
        s.fault_restore.install(restore, STDOUT_FILENO, STDIN_FILENO, found);
    }

    const char* backspace = capability("kbs");
    s.decoder = KeyDecoder(backspace != nullptr && std::strcmp(backspace, "\b") == 0);
    ::raw();
    ::noecho();
    ::nonl();
    ::intrflush(stdscr, FALSE);
    ::keypad(stdscr, FALSE);
    ::typeahead(-1);  // ncurses must never look at the input
    ::scrollok(stdscr, FALSE);
    ::leaveok(stdscr, FALSE);

    if (::has_colors() && ::start_color() == OK) {
        // Without this ncurses takes the terminal's own colours to be light
        // grey on black and sends "default" for that pair: on a terminal with
        // a light theme the screen's light grey text would come out dark.
        ::use_default_colors();
        if (COLORS >= 16) s.palette = curses::Palette::Sixteen;
        else if (COLORS >= 8) s.palette = curses::Palette::Eight;
    }
    s.cells.clear();
    const int previous = ::curs_set(0);
    if (previous != ERR) s.saved_cursor = previous;
    s.cursor_visibility = 0;
    s.forget_shown();
}

void CursesDriver::stop() {
    State& s = *state_;
    s.fault_restore.uninstall();
    if (s.screen != nullptr) {
        ::set_term(s.screen);
        ::curs_set(s.saved_cursor == 0 ? 1 : s.saved_cursor);
        ::endwin();
        ::delscreen(s.screen);
        s.screen = nullptr;
        std::fflush(stdout);
    }
    s.started = false;
    s.signals.uninstall();
    s.keys.clear();
    s.decoder = KeyDecoder{};
    s.pairs.clear();
    s.next_pair = 1;
    s.resize_pending = false;
    s.terminate_pending = 0;
    s.quiet_look = false;
    s.forget_shown();
}

DeviceSize CursesDriver::device_size() {
    if (state_->started) {
        state_->apply_resize();
        return DeviceSize{LINES, COLS};
    }
    struct winsize ws {};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        return DeviceSize{ws.ws_row, ws.ws_col};
    return DeviceSize{};
}

void CursesDriver::show(const Screen& screen) {
    State& s = *state_;
    if (!s.started) return;
    const int rows = std::min(screen.rows(), LINES);
    const int cols = std::min(screen.cols(), COLS);
    bool changed = false;
    if (!s.shown_valid || rows != s.shown_rows || cols != s.shown_cols) {
        // A new shape: whatever lies outside the model goes blank.
        ::werase(stdscr);
        s.shown.assign(static_cast<std::size_t>(std::max(rows, 0) * std::max(cols, 0)), Cell{});
        s.shown_rows = rows;
        s.shown_cols = cols;
        s.shown_valid = false;
        changed = true;
    }
    // A changed stretch of a row goes out as runs of one form each: the
    // narrow form where the glyphs are plain ASCII, the wide one elsewhere.
    std::vector<cchar_t> wide;
    std::vector<chtype> narrow;
    for (int r = 0; r < rows; ++r) {
        int c = 0;
        while (c < cols) {
            auto index = [&](int col) { return static_cast<std::size_t>(r * cols + col); };
            auto differs = [&](int col) { return !(s.shown_valid && s.shown[index(col)] == screen.at(r, col)); };
            if (!differs(c)) {
                ++c;
                continue;
            }
            const int first = c;
            const bool is_narrow = s.cell_of(screen.at(r, c)).narrow != 0;
            wide.clear();
            narrow.clear();
            while (c < cols && differs(c)) {
                const State::CursesCell& out = s.cell_of(screen.at(r, c));
                if ((out.narrow != 0) != is_narrow) break;
                if (is_narrow) narrow.push_back(out.narrow);
                else wide.push_back(out.wide);
                s.shown[index(c)] = screen.at(r, c);
                ++c;
            }
            if (is_narrow) ::mvwaddchnstr(stdscr, r, first, narrow.data(), static_cast<int>(narrow.size()));
            else ::mvwadd_wchnstr(stdscr, r, first, wide.data(), static_cast<int>(wide.size()));
            changed = true;
        }
    }
    s.shown_valid = true;

    const int crow = screen.cursor_row(), ccol = screen.cursor_col();
    const bool on_screen = screen.cursor_shape() != CursorShape::None && crow >= 0 && crow < rows &&
                           ccol >= 0 && ccol < cols;
    const int visibility = !on_screen ? 0 : screen.cursor_shape() == CursorShape::Normal ? 1 : 2;
    if (on_screen && (crow != s.shown_cursor_row || ccol != s.shown_cursor_col || changed)) {
        ::wmove(stdscr, crow, ccol);
        s.shown_cursor_row = crow;
        s.shown_cursor_col = ccol;
        changed = true;
    } else if (!on_screen) {
        s.shown_cursor_row = s.shown_cursor_col = -1;
    }
    if (visibility != s.cursor_visibility) {
        // A terminal without the very-visible form gets the normal one.
        if (::curs_set(visibility) == ERR && visibility == 2) ::curs_set(1);
        s.cursor_visibility = visibility;
        changed = true;
    }
    if (changed) {
        const curses::FrameOutput one_write(STDOUT_FILENO);
        ::wrefresh(stdscr);
    }
}

void CursesDriver::bell() {
    if (!state_->started) return;
    ::beep();
}

std::optional<int> CursesDriver::read_key(const Screen& screen,
                                          std::optional<std::chrono::milliseconds> timeout) {
    State& s = *state_;
    if (!s.started) return std::nullopt;
    // Signals that came while the program was busy count at this wait. A
    // look without waiting (the runtime asks for typed-ahead keys many times
    // while it draws) leaves the signal pipe to the poll below, which reports
    // it readable when a signal came, instead of two empty reads of it.
    const bool waits = !timeout || timeout->count() > 0;
    if (waits) s.take_signals();
    if (s.terminate_pending != 0) throw TerminateSignal{s.terminate_pending};
    if (waits) {
        s.quiet_look = false;
        s.resize_if_pending();
        show(screen);
    } else if (s.quiet_look && s.keys.empty() && Clock::now() - s.quiet_look_at < State::kQuietLookLasts) {
        return std::nullopt;
    }
    const std::optional<Clock::time_point> until =
        timeout ? std::optional(Clock::now() + *timeout) : std::nullopt;

    for (;;) {
        if (!s.keys.empty()) {
            const int k = s.keys.front();
            s.keys.pop_front();
            s.quiet_look = false;
            return k;
        }
        std::optional<Clock::time_point> wake = until;
        if (auto d = s.decoder.deadline()) wake = wake ? std::min(*wake, *d) : *d;
        int wait_ms = -1;
        if (wake) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*wake - Clock::now());
            wait_ms = static_cast<int>(std::clamp<long long>(left.count(), 0, 60'000));
        }

        struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {s.signals.fd(), POLLIN, 0}};
        const int n = ::poll(fds, 2, wait_ms);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "poll");
        }

        if (fds[1].revents & POLLIN) {
            s.take_signals();
            if (s.terminate_pending != 0) throw TerminateSignal{s.terminate_pending};
            // A look without waiting comes in the middle of the program's
            // drawing: the repaint waits for the next key wait.
            if (s.resize_if_pending() && waits) show(screen);
        }

        bool input = false;
        if (fds[0].revents & POLLIN) {
            char buf[512];
            const ssize_t got = ::read(STDIN_FILENO, buf, sizeof buf);
            if (got == 0) throw TerminateSignal{SIGHUP};
            if (got < 0) {
                if (errno != EINTR && errno != EAGAIN) throw TerminateSignal{SIGHUP};
            } else {
                input = true;
                for (int k : s.decoder.feed(std::string_view(buf, static_cast<std::size_t>(got)), Clock::now()))
                    s.keys.push_back(k);
            }
        } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
            throw TerminateSignal{SIGHUP};
        }
        if (!input)
            for (int k : s.decoder.poll(Clock::now())) s.keys.push_back(k);

        if (s.keys.empty() && until) {
            const Clock::time_point now = Clock::now();
            if (now >= *until) {
                if (!waits) {
                    s.quiet_look = true;
                    s.quiet_look_at = now;
                }
                return std::nullopt;
            }
        }
    }
}

} // namespace rt
