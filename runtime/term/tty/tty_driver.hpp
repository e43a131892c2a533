// The real terminal driver: shows the screen model on the terminal through
// the terminal's own description (terminfo, read by the system's terminal
// library) and reads the keyboard from standard input itself, byte by byte
// through the key decoder.
//
// Invariants: at most one TtyDriver is started at a time (signals reach it
// through one process-wide pipe); between start() and stop() the terminal is
// in raw mode with no echo; every cell goes out as the glyph of its
// character, never as its byte; each show is one write; stop() gives the
// terminal back as it was found, whatever point start() reached.
#pragma once

#include "term/driver.hpp"

#include <memory>

namespace rt {

class TtyDriver final : public Driver {
  public:
    TtyDriver();
    ~TtyDriver() override;
    TtyDriver(const TtyDriver&) = delete;
    TtyDriver& operator=(const TtyDriver&) = delete;

    // Throws std::runtime_error with a message for the operator when standard
    // input or output is not a terminal, the terminal type is unknown or its
    // description cannot be read (the system's words for why), or it cannot
    // place the cursor.
    void start() override;
    void stop() override;
    DeviceSize device_size() override;
    void show(const Screen& screen) override;
    // Nothing: stop() brings back the terminal's own screen or clears it,
    // where no one would see it.
    void show_last(const Screen& screen) override;
    // Waits on the keyboard and on the signals of the run: a resize repaints
    // and goes on waiting; a signal whose default action ends the process
    // throws TerminateSignal, and so does the end of the input (the terminal
    // hung up).
    void read_keys(const Screen& screen, std::optional<std::chrono::milliseconds> timeout,
                   KeySink& sink) override;
    // The terminal's audible bell (its visible one when it has no other).
    void bell() override;
    // As the terminal's description allows (known once started).
    bool shows_highlight() const override;

  private:
    struct State;
    // The steps of a key wait (read_keys). At its start: the signals that
    // came while the program was busy, and at a wait that waits, a resize
    // and the screen shown.
    void begin_wait(const Screen& screen, bool waits);
    // The signal pipe became readable: a terminating signal throws, a
    // resize repaints at a wait that waits.
    void take_signal_pipe(const Screen& screen, bool waits);
    // Reads what the terminal sent into the key decoder, which hands the
    // keys to `keys`; the end of the input throws. True when bytes came;
    // `more_there` when the read filled the buffer.
    bool read_input(short revents, KeySink& keys, bool& more_there);
    std::unique_ptr<State> state_;
};

} // namespace rt
