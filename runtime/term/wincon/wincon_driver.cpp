// The Windows console driver: the only code that talks to the console.
//
// Output: the shown frame tells which cells changed since the last show;
// each rectangle of changed rows goes out with one WriteConsoleOutputW (a
// whole frame is one), which places cells and moves no cursor, so nothing
// ever scrolls. The model's cell (r, c) is the buffer's cell (r, c), the
// window at the buffer's top left; the buffer is as large as the window and
// never smaller than the model, so that whatever the operator makes of the
// window, its scroll bars reach every row of the screen, and every cell of
// the buffer outside the model is blank.
//
// Size: a console in a window of its own on the desktop (conhost, wine's
// console window) takes the size the program asks for, clamped to the
// largest window it can show, and is read back afterwards. A console whose
// window belongs to another program (Windows Terminal's pseudoconsole, wine
// on a terminal) has a window the program cannot size: the calls that would
// resize it may succeed and change nothing there, and its largest window
// can be wrong. Where the console has no window or cannot show one larger
// than it shows, the buffer stays as large as the window and the request
// is clamped to it, as on a terminal: a larger window shows the screen at
// its top left with everything else blank.
//
// Input: the wait is on the console input handle and on the control events'
// wake event together, with the timeout; the input is then read up to what
// it holds, so a read never blocks, and the console is asked for it once
// per wake. A look without waiting that found nothing stands for a
// millisecond, as on the terminal. Only key events and buffer-size events
// count; mouse, focus and menu events are read and dropped.
#include "term/wincon/wincon_driver.hpp"

#include "term/keys.hpp"
#include "term/shown_frame.hpp"
#include "term/wincon/console_cells.hpp"
#include "term/wincon/console_keys.hpp"
#include "term/wincon/control_signals.hpp"
#include "vm/exit.hpp"

#include <windows.h>

#include <algorithm>
#include <array>
#include <deque>
#include <stdexcept>
#include <vector>

namespace rt {

namespace {

using Clock = std::chrono::steady_clock;

// The hang-up's number, which the run's end takes for "the terminal went".
constexpr int hang_up = 1;

DeviceSize window_size(const CONSOLE_SCREEN_BUFFER_INFO& info) {
    return DeviceSize{info.srWindow.Bottom - info.srWindow.Top + 1,
                      info.srWindow.Right - info.srWindow.Left + 1};
}

bool same_rect(const SMALL_RECT& a, const SMALL_RECT& b) {
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

DeviceSize buffer_size(const CONSOLE_SCREEN_BUFFER_INFO& info) {
    return DeviceSize{info.dwSize.Y, info.dwSize.X};
}

bool same_size(DeviceSize a, DeviceSize b) { return a.rows == b.rows && a.cols == b.cols; }

DeviceSize at_least(DeviceSize a, DeviceSize b) {
    return DeviceSize{std::max(a.rows, b.rows), std::max(a.cols, b.cols)};
}

DeviceSize at_most(DeviceSize a, DeviceSize b) {
    return DeviceSize{std::min(a.rows, b.rows), std::min(a.cols, b.cols)};
}

// Gives `buffer` the size `size` with a window of `window` (no larger) at
// its top left: the window shrinks first where it must, so that it never
// lies outside the buffer at any step. False when the console refused a
// step.
bool fit(HANDLE buffer, DeviceSize size, DeviceSize window) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!::GetConsoleScreenBufferInfo(buffer, &info)) return false;
    const DeviceSize inside = at_most(at_most(window_size(info), size), window);
    const SMALL_RECT smaller{0, 0, static_cast<SHORT>(inside.cols - 1),
                             static_cast<SHORT>(inside.rows - 1)};
    const SMALL_RECT wanted{0, 0, static_cast<SHORT>(window.cols - 1),
                            static_cast<SHORT>(window.rows - 1)};
    const COORD dimensions{static_cast<SHORT>(size.cols), static_cast<SHORT>(size.rows)};
    const bool window_inside = ::SetConsoleWindowInfo(buffer, TRUE, &smaller) != 0;
    const bool sized = ::SetConsoleScreenBufferSize(buffer, dimensions) != 0;
    const bool window_set = ::SetConsoleWindowInfo(buffer, TRUE, &wanted) != 0;
    return window_inside && sized && window_set;
}

// Whether the console's window follows the sizes the program sets. It
// does not where the console has no window (a pseudoconsole of an older
// Windows), nor where the largest window it can show is the window it
// shows already: a terminal around the console gives its own size as the
// largest (wine on a terminal does), and a console window as large as the
// screen allows cannot grow either. User32, which could tell a hidden
// window, is never loaded: a process that loads it no longer gets the
// log-off and shut-down events.
bool window_follows_the_program(HANDLE buffer, DeviceSize found) {
    if (::GetConsoleWindow() == nullptr) return false;
    const COORD largest = ::GetLargestConsoleWindowSize(buffer);
    return largest.Y != found.rows || largest.X != found.cols;
}

// The colours of the blanks around a screen smaller than the window: those
// most of the screen's own blanks have, which is what a terminal that
// clears in the colours in force shows there (the Linux driver clears so),
// so that both show the same picture; light grey on black on a screen
// without blanks.
WORD cleared_attribute(const Screen& screen) {
    std::array<int, 256> blanks{};
    for (int r = 0; r < screen.rows(); ++r)
        for (int c = 0; c < screen.cols(); ++c)
            if (const Cell& cell = screen.at(r, c); cell.ch == U' ') ++blanks[cell.attr];
    const auto most = std::max_element(blanks.begin(), blanks.end());
    if (*most == 0) return attr_of(7, 0);
    return static_cast<WORD>(most - blanks.begin());
}

// The console cursor for a shape: visible or not, and its height in percent
// of the cell (the underline, the lower half, the full block).
CONSOLE_CURSOR_INFO cursor_for(CursorShape shape) {
    switch (shape) {
    case CursorShape::None: return CONSOLE_CURSOR_INFO{25, FALSE};
    case CursorShape::Normal: return CONSOLE_CURSOR_INFO{25, TRUE};
    case CursorShape::Insert: return CONSOLE_CURSOR_INFO{50, TRUE};
    case CursorShape::Special1: return CONSOLE_CURSOR_INFO{100, TRUE};
    case CursorShape::Special2: return CONSOLE_CURSOR_INFO{50, TRUE};
    }
    return CONSOLE_CURSOR_INFO{25, TRUE};
}

wincon::ConsoleKeyEvent key_event_of(const KEY_EVENT_RECORD& k) {
    wincon::ConsoleKeyEvent e;
    e.key_down = k.bKeyDown != 0;
    e.repeat_count = k.wRepeatCount;
    e.virtual_key = k.wVirtualKeyCode;
    e.scan_code = k.wVirtualScanCode;
    e.character = static_cast<char16_t>(k.uChar.UnicodeChar);
    e.key_state = k.dwControlKeyState;
    return e;
}

} // namespace

struct WinConsoleDriver::State {
    bool started = false;
    HANDLE input = INVALID_HANDLE_VALUE;
    HANDLE found_output = INVALID_HANDLE_VALUE; // the buffer active at start
    HANDLE own = INVALID_HANDLE_VALUE;          // the buffer of the run

    // What start() found, put back by stop().
    DWORD found_input_mode = 0;
    bool input_mode_taken = false;
    CONSOLE_SCREEN_BUFFER_INFO found_info{};
    CONSOLE_CURSOR_INFO found_cursor{};
    bool activated = false;
    // Whether the console's window takes the sizes the program sets (see
    // the file's head), and the size the runtime's screen has.
    bool window_follows = false;
    DeviceSize model{};

    wincon::ControlSignals signals;
    std::deque<int> keys;
    bool resize_pending = false;

    // What the own buffer holds, in model coordinates over the visible part.
    ShownFrame shown;
    CONSOLE_CURSOR_INFO shown_cursor{};
    bool shown_cursor_valid = false;
    std::vector<CHAR_INFO> out;

    // A look without waiting that found nothing stands for a millisecond:
    // the program looks for typed-ahead keys between every two rows it
    // paints. A key typed meanwhile is taken at the next look after that,
    // or at the next wait.
    static constexpr std::chrono::milliseconds kQuietLookLasts{1};
    bool quiet_look = false;
    Clock::time_point quiet_look_at{};

    void forget_shown() {
        shown.forget();
        shown_cursor_valid = false;
    }

    // The window the console shows now.
    DeviceSize size_now() const {
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (::GetConsoleScreenBufferInfo(own, &info)) return window_size(info);
        return DeviceSize{std::max(shown.rows(), 1), std::max(shown.cols(), 1)};
    }

    // The cells the output may write: the whole buffer.
    DeviceSize drawable() const {
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (::GetConsoleScreenBufferInfo(own, &info)) return buffer_size(info);
        return DeviceSize{std::max(shown.rows(), 1), std::max(shown.cols(), 1)};
    }

    // The buffer as large as the window and the model, the window at its
    // top left; a console that refuses is left as it is.
    void fit_to_window() {
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (!::GetConsoleScreenBufferInfo(own, &info)) return;
        const DeviceSize w = window_size(info);
        const DeviceSize need = at_least(w, model);
        if (info.srWindow.Left != 0 || info.srWindow.Top != 0 ||
            !same_size(buffer_size(info), need))
            fit(own, need, w);
    }

    // After the operator (or the terminal around the console) resized the
    // window: the buffer follows the window but never becomes smaller than
    // the screen, and everything is written anew.
    void apply_resize() {
        resize_pending = false;
        fit_to_window();
        forget_shown();
    }

    // Moves every event the input holds now into keys; never blocks.
    void drain_input() {
        for (;;) {
            DWORD waiting = 0;
            if (!::GetNumberOfConsoleInputEvents(input, &waiting)) throw TerminateSignal{hang_up};
            if (waiting == 0) return;
            INPUT_RECORD records[64];
            DWORD got = 0;
            const DWORD want = std::min<DWORD>(waiting, 64);
            if (!::ReadConsoleInputW(input, records, want, &got)) throw TerminateSignal{hang_up};
            for (DWORD i = 0; i < got; ++i) {
                const INPUT_RECORD& r = records[i];
                if (r.EventType == KEY_EVENT) {
                    for (int k : wincon::translate_key_event(key_event_of(r.Event.KeyEvent)))
                        keys.push_back(k);
                } else if (r.EventType == WINDOW_BUFFER_SIZE_EVENT) {
                    resize_pending = true;
                }
            }
            if (got < want) return;
        }
    }

    // Ctrl+Break presses become keys; an ending of the session ends the run.
    void take_signals() {
        const wincon::ControlSignals::Taken t = signals.take();
        if (t.ending) throw TerminateSignal{hang_up};
        for (int i = 0; i < t.breaks; ++i) keys.push_back(key::CtrlBreak);
    }
};

WinConsoleDriver::WinConsoleDriver() : state_(std::make_unique<State>()) {}

WinConsoleDriver::~WinConsoleDriver() { stop(); }

void WinConsoleDriver::start() {
    State& s = *state_;
    if (s.started) return;
    s.input = ::GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (s.input == nullptr || s.input == INVALID_HANDLE_VALUE || !::GetConsoleMode(s.input, &mode))
        throw std::runtime_error("standard input is not a console");
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO output_info;
    if (output == nullptr || output == INVALID_HANDLE_VALUE ||
        !::GetConsoleScreenBufferInfo(output, &output_info))
        throw std::runtime_error("standard output is not a console");
    // The buffer the console shows, by a handle of its own: a standard
    // handle may stand for whichever buffer is active (wine's does), and
    // could not make the found one active again.
    s.found_output =
        ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (s.found_output == INVALID_HANDLE_VALUE ||
        !::GetConsoleScreenBufferInfo(s.found_output, &s.found_info)) {
        if (s.found_output != INVALID_HANDLE_VALUE) ::CloseHandle(s.found_output);
        s.found_output = INVALID_HANDLE_VALUE;
        throw std::runtime_error("the console's screen cannot be read");
    }
    if (!::GetConsoleCursorInfo(s.found_output, &s.found_cursor))
        s.found_cursor = CONSOLE_CURSOR_INFO{25, TRUE};
    s.found_input_mode = mode;

    s.signals.install();
    s.started = true;

    s.own = ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (s.own == INVALID_HANDLE_VALUE)
        throw std::runtime_error("the console gives no screen buffer of its own");
    // The run starts on the window as the operator had it.
    const DeviceSize found = window_size(s.found_info);
    fit(s.own, found, found);
    s.model = found;
    s.window_follows = window_follows_the_program(s.own, found);
    // Processed output only for the bell; nothing is written as text.
    ::SetConsoleMode(s.own, ENABLE_PROCESSED_OUTPUT);
    const CONSOLE_CURSOR_INFO hidden{25, FALSE};
    ::SetConsoleCursorInfo(s.own, &hidden);
    if (!::SetConsoleActiveScreenBuffer(s.own))
        throw std::runtime_error("the console cannot show a screen buffer of its own");
    s.activated = true;

    // Key events only: no line editing or echo, Ctrl+C as a key (processed
    // input off), window-size events on, mouse and quick edit off.
    if (!::SetConsoleMode(s.input, ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS))
        throw std::runtime_error("the console input cannot be set to read keys");
    s.input_mode_taken = true;
    s.forget_shown();
}

void WinConsoleDriver::stop() {
    State& s = *state_;
    if (s.input_mode_taken) {
        ::SetConsoleMode(s.input, s.found_input_mode);
        s.input_mode_taken = false;
    }
    if (s.activated) {
        ::SetConsoleActiveScreenBuffer(s.found_output);
        s.activated = false;
        // The window goes with the buffer; should the console have changed
        // the found buffer's shape meanwhile, it is put back as found.
        CONSOLE_SCREEN_BUFFER_INFO now;
        if (::GetConsoleScreenBufferInfo(s.found_output, &now)) {
            if (now.dwSize.X != s.found_info.dwSize.X || now.dwSize.Y != s.found_info.dwSize.Y ||
                !same_rect(now.srWindow, s.found_info.srWindow)) {
                // First a window inside both the buffer now and the one
                // found, so that neither step puts it outside its buffer.
                const DeviceSize window = window_size(now);
                const SMALL_RECT at_origin{
                    0, 0, static_cast<SHORT>(std::min<int>(window.cols, s.found_info.dwSize.X) - 1),
                    static_cast<SHORT>(std::min<int>(window.rows, s.found_info.dwSize.Y) - 1)};
                ::SetConsoleWindowInfo(s.found_output, TRUE, &at_origin);
                ::SetConsoleScreenBufferSize(s.found_output, s.found_info.dwSize);
                ::SetConsoleWindowInfo(s.found_output, TRUE, &s.found_info.srWindow);
            }
            if (now.dwCursorPosition.X != s.found_info.dwCursorPosition.X ||
                now.dwCursorPosition.Y != s.found_info.dwCursorPosition.Y)
                ::SetConsoleCursorPosition(s.found_output, s.found_info.dwCursorPosition);
            if (now.wAttributes != s.found_info.wAttributes)
                ::SetConsoleTextAttribute(s.found_output, s.found_info.wAttributes);
        }
        CONSOLE_CURSOR_INFO cursor;
        if (::GetConsoleCursorInfo(s.found_output, &cursor) &&
            (cursor.dwSize != s.found_cursor.dwSize || cursor.bVisible != s.found_cursor.bVisible))
            ::SetConsoleCursorInfo(s.found_output, &s.found_cursor);
    }
    if (s.own != INVALID_HANDLE_VALUE) {
        ::CloseHandle(s.own);
        s.own = INVALID_HANDLE_VALUE;
    }
    if (s.found_output != INVALID_HANDLE_VALUE) {
        ::CloseHandle(s.found_output);
        s.found_output = INVALID_HANDLE_VALUE;
    }
    s.started = false;
    s.keys.clear();
    s.resize_pending = false;
    s.quiet_look = false;
    s.forget_shown();
    // Last: a handler held by a closing console may let the process end now.
    s.signals.uninstall();
}

DeviceSize WinConsoleDriver::device_size() {
    State& s = *state_;
    if (s.started && s.own != INVALID_HANDLE_VALUE) {
        if (s.resize_pending) s.apply_resize();
        return s.size_now();
    }
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (::GetConsoleScreenBufferInfo(::GetStdHandle(STD_OUTPUT_HANDLE), &info))
        return window_size(info);
    return DeviceSize{};
}

DeviceSize WinConsoleDriver::set_size(int rows, int cols) {
    State& s = *state_;
    if (!s.started || s.own == INVALID_HANDLE_VALUE) return Driver::set_size(rows, cols);
    const DeviceSize asked{rows, cols};
    if (s.window_follows) {
        // Clamped to the largest window the console can show; a window it
        // showed already counts as possible whatever that size says.
        const COORD largest = ::GetLargestConsoleWindowSize(s.own);
        const DeviceSize found = window_size(s.found_info);
        const DeviceSize limit = largest.X > 0 && largest.Y > 0
                                     ? at_least(DeviceSize{largest.Y, largest.X}, found)
                                     : found;
        const DeviceSize target = at_most(asked, limit);
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (::GetConsoleScreenBufferInfo(s.own, &info) &&
            !(same_size(window_size(info), target) && same_size(buffer_size(info), target)))
            fit(s.own, target, target);
    }
    // What the console really shows now, whatever the calls said: the
    // screen is the request clamped to it, and the buffer covers both.
    s.model = at_most(asked, s.size_now());
    s.fit_to_window();
    s.forget_shown();
    return s.model;
}

void WinConsoleDriver::show(const Screen& screen) {
    State& s = *state_;
    if (!s.started || s.own == INVALID_HANDLE_VALUE) return;
    if (s.resize_pending) s.apply_resize();
    const DeviceSize device = s.drawable();
    const FrameChanges changes = s.shown.take(screen, device.rows, device.cols);
    if (changes.cleared && (s.shown.rows() < device.rows || s.shown.cols() < device.cols)) {
        // A model smaller than the window: whatever lies outside it goes
        // blank, in the colours a terminal of that size shows there.
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (::GetConsoleScreenBufferInfo(s.own, &info)) {
            const DWORD all = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
            DWORD done = 0;
            ::FillConsoleOutputCharacterW(s.own, L' ', all, COORD{0, 0}, &done);
            ::FillConsoleOutputAttribute(s.own, cleared_attribute(screen), all, COORD{0, 0}, &done);
        }
    }

    for (const CellRect& rect : rectangles_of(changes.runs)) {
        const int width = rect.right - rect.left + 1, height = rect.bottom - rect.top + 1;
        s.out.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        CHAR_INFO* ci = s.out.data();
        for (int r = rect.top; r <= rect.bottom; ++r)
            for (int c = rect.left; c <= rect.right; ++c, ++ci) {
                const wincon::ConsoleCell cell = wincon::console_cell(screen.at(r, c));
                ci->Char.UnicodeChar = static_cast<WCHAR>(cell.glyph);
                ci->Attributes = cell.attribute;
            }
        SMALL_RECT region{static_cast<SHORT>(rect.left), static_cast<SHORT>(rect.top),
                          static_cast<SHORT>(rect.right), static_cast<SHORT>(rect.bottom)};
        ::WriteConsoleOutputW(s.own, s.out.data(),
                              COORD{static_cast<SHORT>(width), static_cast<SHORT>(height)},
                              COORD{0, 0}, &region);
    }

    if (changes.cursor_changed && changes.cursor.visible)
        ::SetConsoleCursorPosition(s.own, COORD{static_cast<SHORT>(changes.cursor.col),
                                                static_cast<SHORT>(changes.cursor.row)});
    const CONSOLE_CURSOR_INFO cursor =
        cursor_for(changes.cursor.visible ? changes.cursor.shape : CursorShape::None);
    if (!s.shown_cursor_valid || cursor.dwSize != s.shown_cursor.dwSize ||
        cursor.bVisible != s.shown_cursor.bVisible) {
        ::SetConsoleCursorInfo(s.own, &cursor);
        s.shown_cursor = cursor;
        s.shown_cursor_valid = true;
    }
}

std::optional<int> WinConsoleDriver::read_key(const Screen& screen,
                                              std::optional<std::chrono::milliseconds> timeout) {
    State& s = *state_;
    if (!s.started) return std::nullopt;
    const bool waits = !timeout || timeout->count() > 0;
    // Control events that came while the program was busy count at this
    // wait. The input is asked for only where the wait cannot see it: a
    // wait wakes at once on input already there.
    s.take_signals();
    bool asked = false;
    if (waits) {
        s.quiet_look = false;
        if (s.resize_pending) s.apply_resize();
        show(screen);
    } else {
        if (s.keys.empty() &&
            !(s.quiet_look && Clock::now() - s.quiet_look_at < State::kQuietLookLasts)) {
            s.drain_input();
            asked = true;
        }
        if (s.resize_pending) s.apply_resize();
    }
    // A plain time point with a flag rather than an optional one: GCC's
    // optimised builds warn that an optional time point may be unset.
    const bool bounded = timeout.has_value();
    const Clock::time_point until = bounded ? Clock::now() + *timeout : Clock::time_point::max();

    for (;;) {
        if (!s.keys.empty()) {
            const int k = s.keys.front();
            s.keys.pop_front();
            return k;
        }
        if (!waits) {
            if (asked) {
                s.quiet_look = true;
                s.quiet_look_at = Clock::now();
            }
            return std::nullopt;
        }
        DWORD wait_ms = INFINITE;
        if (bounded) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
            wait_ms = static_cast<DWORD>(std::clamp<long long>(left.count(), 0, 60'000));
        }
        const HANDLE handles[2] = {s.input, s.signals.wake()};
        const DWORD woke = ::WaitForMultipleObjects(2, handles, FALSE, wait_ms);
        if (woke == WAIT_FAILED) throw TerminateSignal{hang_up};
        s.take_signals();
        if (woke == WAIT_OBJECT_0) s.drain_input();
        if (s.resize_pending) {
            s.apply_resize();
            show(screen);
        }
        if (s.keys.empty() && bounded && Clock::now() >= until) return std::nullopt;
    }
}

void WinConsoleDriver::read_keys(const Screen& screen,
                                 std::optional<std::chrono::milliseconds> timeout, KeySink& sink) {
    for (auto k = read_key(screen, timeout); k; k = read_key(screen, std::chrono::milliseconds(0)))
        sink.put(*k);
}

void WinConsoleDriver::bell() {
    State& s = *state_;
    if (!s.started || s.own == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    ::WriteConsoleW(s.own, L"\a", 1, &written, nullptr);
}

} // namespace rt
