// The Windows console terminal driver: shows the screen model in a console
// screen buffer of its own, made active for the run, and reads the keyboard
// as console key events.
//
// Invariants: at most one WinConsoleDriver is started at a time (control
// events reach it through one process-wide handler); between start() and
// stop() its own buffer is the active one and the input gives raw key events
// (no line editing, no echo, Ctrl+C a key, no mouse, no quick edit); the
// buffer the console showed before, with its text, size, colours and cursor,
// is never written; stop() makes it active again and puts back the input
// mode as found, whatever point start() reached. Every cell goes out as the
// UTF-16 glyph of its byte, never as the byte.
#pragma once

#include "term/driver.hpp"

#include <memory>

namespace rt {

class WinConsoleDriver final : public Driver {
  public:
    WinConsoleDriver();
    ~WinConsoleDriver() override;
    WinConsoleDriver(const WinConsoleDriver&) = delete;
    WinConsoleDriver& operator=(const WinConsoleDriver&) = delete;

    // Throws std::runtime_error with a message for the operator when
    // standard input or output is not a console, or the console gives no
    // screen buffer of its own.
    void start() override;
    void stop() override;
    // The size of the console window.
    DeviceSize device_size() override;
    // Sizes the buffer and the window to rows x cols, clamped to the largest
    // window the console can show; where the console refuses, keeps what it
    // has. Returns the size it shows now.
    DeviceSize set_size(int rows, int cols) override;
    void show(const Screen& screen) override;
    // Waits on the console input and on the control events: a resize
    // repaints and goes on waiting; Ctrl+Break is a key (the runtime's
    // Ctrl+Break code); a closing console, a log-off or a shut-down throws
    // TerminateSignal with signal number 1, as a hang-up does.
    std::optional<int> read_key(const Screen& screen,
                                std::optional<std::chrono::milliseconds> timeout);
    // The keys read_key() gives, the first after its wait, the rest that
    // are there.
    void read_keys(const Screen& screen, std::optional<std::chrono::milliseconds> timeout,
                   KeySink& sink) override;
    // The console's own bell, written as a character that moves nothing.
    void bell() override;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace rt
