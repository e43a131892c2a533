// The terminal driver: the only code that talks to the terminal.
//
// Output: the shown frame tells which cells changed since the last show;
// the frame writer turns them into the terminal's own sequences, from its
// description in the terminal database, and the whole show leaves in one
// write, the cursor's place and visibility included. Everything a start
// sends to take the terminal over goes out with the first show, so that a
// run that ends before it shows anything leaves the terminal untouched.
//
// Input: standard input is polled and read here, beside the signal pipe, and
// fed to the key decoder with the time of reading; the decoder hands each key
// straight to the caller's sink (the terminal's type-ahead buffer). A look
// without waiting asks the terminal every time: a key typed while the
// program draws is seen at the next look. A pending ESC bounds the wait by
// its deadline; the decoder is asked to expire it only after a look at the
// input found nothing more.
#include "term/tty/tty_driver.hpp"

#include "term/key_decoder.hpp"
#include "term/shown_frame.hpp"
#include "term/tty/frame_writer.hpp"
#include "term/tty/glyphs.hpp"
#include "term/tty/signal_pipe.hpp"
#include "term/tty/terminal_description.hpp"
#include "vm/exit.hpp"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace rt {

namespace {

using Clock = KeyDecoder::Clock;

// The character type from the environment; where it is plain C, or its
// character set is not one the terminal is taken to show, UTF-8 if the
// system has it, so that widths are known. The other categories stay "C",
// so numbers keep their point whatever the user's locale.
tty::GlyphSet take_ctype() {
    std::setlocale(LC_CTYPE, "");
    const tty::GlyphSet set = tty::glyph_set_of_environment();
    if (set == tty::GlyphSet::Locale || std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return set;
    if (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr ||
        std::setlocale(LC_CTYPE, "C.utf8") != nullptr)
        return set;
    return tty::GlyphSet::Locale;
}

// Writes all of `bytes`: a short write continues, an interrupted one is
// retried, and any other failure (the terminal is gone) drops the rest,
// which the next look at the keyboard then reports.
void send_all(const std::string& bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

DeviceSize terminal_size() {
    struct winsize ws {};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        return DeviceSize{ws.ws_row, ws.ws_col};
    return DeviceSize{};
}

} // namespace

struct TtyDriver::State {
    bool started = false;
    struct termios found_mode {};
    bool mode_taken = false;
    std::string pending;  // what start() sends with the first show
    bool entered = false; // the terminal was taken over: stop() gives it back

    tty::SignalPipe signals;
    tty::FaultRestore fault_restore;
    KeyDecoder decoder;

    tty::FrameWriter writer;
    ShownFrame shown;
    DeviceSize size;
    std::string out;

    // Signals caught since the last look, kept until they are acted on: a
    // resize as soon as anyone asks for the size, an ending at a key wait.
    bool resize_pending = false;
    int terminate_pending = 0;

    void take_signals() {
        for (int signo : signals.drain()) {
            if (signo == SIGWINCH)
                resize_pending = true;
            else if (terminate_pending == 0)
                terminate_pending = signo;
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
        size = terminal_size();
        // The terminal may have rewrapped or cleared what it showed.
        shown.forget();
        return true;
    }

    // Raw input without echo, as the key decoder wants it: no line editing,
    // no signals from keys, no flow control, carriage return as itself; on
    // output a line feed only moves down, as the frame writer takes it.
    void take_mode() {
        if (::tcgetattr(STDIN_FILENO, &found_mode) != 0)
            throw std::system_error(errno, std::generic_category(),
                                    "the terminal's mode cannot be read");
        struct termios raw = found_mode;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
        raw.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK | ICRNL | INLCR | IGNCR);
        raw.c_oflag &= ~static_cast<tcflag_t>(ONLCR | OCRNL | ONLRET);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        if (::tcsetattr(STDIN_FILENO, TCSADRAIN, &raw) != 0)
            throw std::system_error(errno, std::generic_category(),
                                    "the terminal's mode cannot be set");
        mode_taken = true;
    }
};

TtyDriver::TtyDriver() : state_(std::make_unique<State>()) {}

TtyDriver::~TtyDriver() { stop(); }

void TtyDriver::start() {
    State& s = *state_;
    if (s.started) return;
    if (!::isatty(STDIN_FILENO)) throw std::runtime_error("standard input is not a terminal");
    if (!::isatty(STDOUT_FILENO)) throw std::runtime_error("standard output is not a terminal");
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') throw std::runtime_error("TERM is not set");

    const tty::GlyphSet glyph_set = take_ctype();
    tty::TerminalDescription d = tty::load_description(term, STDOUT_FILENO);
    if (d[tty::Cap::cup].empty())
        throw std::runtime_error(std::string("the terminal \"") + term +
                                 "\" cannot place the cursor");
    KeyDecoder::Options keys;
    keys.backspace_sends_ctrl_h = d.kbs == "\b";
    keys.described = d.keys;
    keys.esc_timeout = KeyDecoder::esc_timeout_of(std::getenv("ESCDELAY"));
    // Typed bytes in the character set the glyphs are written in.
    if (glyph_set == tty::GlyphSet::Locale) keys.high_bytes = tty::locale_high_bytes();
    s.decoder = KeyDecoder(std::move(keys));
    tty::Glyphs glyphs(glyph_set, d);
    s.writer = tty::FrameWriter(std::move(d), std::move(glyphs));

    std::vector<int> caught = tty::ending_signals();
    caught.push_back(SIGWINCH);
    try {
        s.signals.install(caught);
    } catch (const std::system_error& e) {
        throw std::runtime_error("the terminal's signals cannot be caught: " + e.code().message());
    }
    s.started = true;
    s.take_mode();
    // A fault of the process gives the terminal back from its handler.
    try {
        s.fault_restore.install(s.writer.restore_bytes(), STDOUT_FILENO, STDIN_FILENO,
                                s.found_mode);
    } catch (const std::system_error& e) {
        throw std::runtime_error("the terminal's fault handling cannot be set up: " +
                                 e.code().message());
    }
    s.size = terminal_size();
    s.pending.clear();
    s.writer.enter(s.pending);
    s.shown.forget();
    // Rows the grid scrolled are shifted on the terminal where that is shorter.
    s.shown.allow_shifts(s.writer.shift_cost(s.size.rows).value_or(-1));
}

void TtyDriver::stop() {
    State& s = *state_;
    s.fault_restore.uninstall();
    if (s.entered) {
        std::string out;
        s.writer.leave(out);
        send_all(out);
        s.entered = false;
    }
    if (s.mode_taken) {
        ::tcsetattr(STDIN_FILENO, TCSADRAIN, &s.found_mode);
        s.mode_taken = false;
    }
    s.pending.clear();
    s.started = false;
    s.signals.uninstall();
    s.decoder = KeyDecoder{};
    s.resize_pending = false;
    s.terminate_pending = 0;
    s.shown.forget();
}

DeviceSize TtyDriver::device_size() {
    if (state_->started) {
        state_->apply_resize();
        return state_->size;
    }
    return terminal_size();
}

void TtyDriver::show(const Screen& screen) {
    State& s = *state_;
    if (!s.started) return;
    const FrameChanges changes = s.shown.take(screen, s.size.rows, s.size.cols);
    if (changes.empty()) return;
    s.out.clear();
    s.out.swap(s.pending);
    s.writer.write(changes, screen, s.size.rows, s.size.cols, s.out);
    s.entered = true;
    send_all(s.out);
}

void TtyDriver::show_last(const Screen&) {}

void TtyDriver::bell() {
    State& s = *state_;
    if (!s.started) return;
    std::string out;
    s.writer.bell(out);
    send_all(out);
}

bool TtyDriver::shows_highlight() const { return state_->writer.shows_highlight(); }

namespace {

// Passes the keys on and notes that one came.
struct Noting final : KeySink {
    explicit Noting(KeySink& next) : to(next) {}
    void put(int key) override {
        to.put(key);
        any = true;
    }
    KeySink& to;
    bool any = false;
};

// How long the poll of a key wait may wait: not at all while a read that
// filled the buffer may have left bytes behind, else until the wait's end
// or the decoder's deadline for a lone ESC, whichever comes first (-1: as
// long as it takes), a minute at the most.
int poll_wait_ms(std::optional<Clock::time_point> until, std::optional<Clock::time_point> deadline,
                 bool more_there) {
    if (more_there) return 0;
    std::optional<Clock::time_point> wake = until;
    if (deadline) wake = wake ? std::min(*wake, *deadline) : *deadline;
    if (!wake) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*wake - Clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, 60'000));
}

} // namespace

void TtyDriver::begin_wait(const Screen& screen, bool waits) {
    State& s = *state_;
    // Signals that came while the program was busy count at this wait. A
    // look without waiting (the runtime asks for typed-ahead keys many times
    // while it draws) leaves the signal pipe to the poll, which reports it
    // readable when a signal came, instead of two empty reads of it.
    if (waits) s.take_signals();
    if (s.terminate_pending != 0) throw TerminateSignal{s.terminate_pending};
    if (waits) {
        s.resize_if_pending();
        show(screen);
    }
}

void TtyDriver::take_signal_pipe(const Screen& screen, bool waits) {
    State& s = *state_;
    s.take_signals();
    if (s.terminate_pending != 0) throw TerminateSignal{s.terminate_pending};
    // A look without waiting comes in the middle of the program's drawing:
    // the repaint waits for the next key wait.
    if (s.resize_if_pending() && waits) show(screen);
}

bool TtyDriver::read_input(short revents, KeySink& keys, bool& more_there) {
    State& s = *state_;
    more_there = false;
    if (revents & POLLIN) {
        char buf[512];
        const ssize_t got = ::read(STDIN_FILENO, buf, sizeof buf);
        if (got == 0) throw TerminateSignal{SIGHUP};
        if (got < 0) {
            if (errno != EINTR && errno != EAGAIN) throw TerminateSignal{SIGHUP};
            return false;
        }
        s.decoder.feed(std::string_view(buf, static_cast<std::size_t>(got)), Clock::now(), keys);
        more_there = static_cast<std::size_t>(got) == sizeof buf;
        return true;
    }
    if (revents & (POLLHUP | POLLERR | POLLNVAL)) throw TerminateSignal{SIGHUP};
    return false;
}

void TtyDriver::read_keys(const Screen& screen, std::optional<std::chrono::milliseconds> timeout,
                          KeySink& sink) {
    State& s = *state_;
    if (!s.started) return;
    const bool waits = !timeout || timeout->count() > 0;
    begin_wait(screen, waits);
    const std::optional<Clock::time_point> until =
        timeout ? std::optional(Clock::now() + *timeout) : std::nullopt;

    Noting keys(sink);
    // A read that filled the buffer may have left input behind: it is
    // taken at once, before anything waits.
    bool more_there = false;
    for (;;) {
        struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {s.signals.fd(), POLLIN, 0}};
        const int n = ::poll(fds, 2, poll_wait_ms(until, s.decoder.deadline(), more_there));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "poll");
        }
        if (fds[1].revents & POLLIN) take_signal_pipe(screen, waits);
        const bool input = read_input(fds[0].revents, keys, more_there);
        if (!input) s.decoder.poll(Clock::now(), keys);

        if (more_there) continue;
        if (keys.any || (until && Clock::now() >= *until)) return;
    }
}

} // namespace rt
