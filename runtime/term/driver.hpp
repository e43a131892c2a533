// A terminal driver shows the screen model on a device and turns the
// device's input into the runtime's key codes. The runtime talks to exactly
// one driver per run: the real terminal, the Windows console, or the
// in-memory one of the tests (tests/support).
#pragma once

#include "term/key_sink.hpp"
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

    // Shows the screen a run ended on, just before stop(): a device whose
    // own screen comes back at stop() shows nothing, as no one would see it.
    virtual void show_last(const Screen& screen) { show(screen); }

    // Hands every key the device has to `sink`, in the order typed. With a
    // zero `timeout` it reads only what is there; otherwise it waits until
    // at least one key came or `timeout` passed (nullopt: as long as it
    // takes), and shows the screen first. Interrupted by a signal of the
    // run ending, it throws TerminateSignal.
    virtual void read_keys(const Screen& screen, std::optional<std::chrono::milliseconds> timeout,
                           KeySink& sink) = 0;

    // Sounds the device's bell once, at once: the operator is told that a
    // key was refused.
    virtual void bell() = 0;

    // Whether the device shows a highlight: one colour pair apart from
    // another. A terminal without colours, bold or reverse video shows none,
    // and the browse then marks its current cell with the cursor instead.
    virtual bool shows_highlight() const { return true; }
};

} // namespace rt
