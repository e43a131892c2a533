// A terminal driver shows the screen model on a device and turns the
// device's input into the runtime's key codes. The runtime talks to exactly
// one driver per run: the real terminal (curses), the Windows console, or the
// in-memory one of the tests (headless).
#pragma once

#include "term/screen.hpp"

#include <algorithm>
#include <chrono>
#include <optional>

namespace rt {

struct DeviceSize {
    int rows = 25;
    int cols = 80;
};

class Driver {
  public:
    virtual ~Driver() = default;

    // Takes over the device (raw input, colours). Called once before MAIN.
    virtual void start() = 0;
    // Gives the device back as it was found. Safe to call more than once, and
    // from every way out of the run.
    virtual void stop() = 0;

    // The size the device can show now.
    virtual DeviceSize device_size() = 0;

    // Asks the device for rows x cols and returns the size it can show now.
    // A device that cannot change its size keeps this one: its own size,
    // clamped to the request.
    virtual DeviceSize set_size(int rows, int cols) {
        const DeviceSize d = device_size();
        return DeviceSize{std::min(rows, d.rows), std::min(cols, d.cols)};
    }

    // Brings the device up to date with the model (only what changed).
    virtual void show(const Screen& screen) = 0;

    // The next key the device has, waiting at most `timeout` (zero: do not
    // wait; nullopt: wait as long as it takes). Nothing when no key came.
    // A blocking read also shows the screen first. Interrupted by a signal of
    // the run ending, it throws TerminateSignal.
    virtual std::optional<int> read_key(const Screen& screen,
                                        std::optional<std::chrono::milliseconds> timeout) = 0;

    // Sounds the device's bell once, at once: the operator is told that a
    // key was refused.
    virtual void bell() = 0;
};

} // namespace rt
