// A terminal driver for measuring: it shows nothing, hands out one scripted
// key at each wait (ESC when the script is used up, so that the run ends
// normally) and notes the time at which the program came to each wait. The
// cost of a key is the time from the wait it was handed out at to the next
// wait: everything the program did for it, the drawing into the screen
// model included.
#pragma once

#include "term/driver.hpp"

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

class TimedDriver : public rt::Driver {
  public:
    explicit TimedDriver(std::vector<int> keys) : keys_(std::move(keys)) {}

    void start() override {}
    void stop() override {}
    rt::DeviceSize device_size() override { return {25, 80}; }
    void show(const rt::Screen&) override {}
    // A measured run makes no sound.
    void bell() override {}
    void read_keys(const rt::Screen&, std::optional<std::chrono::milliseconds> timeout,
                   rt::KeySink& sink) override;

    // When the program came to each wait, in order.
    const std::vector<Clock::time_point>& waits() const { return waits_; }

  protected:
    // At each wait, after its time is noted: a measuring driver of its own
    // takes there what else it counts.
    virtual void at_wait() {}

  private:
    std::vector<int> keys_;
    std::size_t next_ = 0;
    std::vector<Clock::time_point> waits_;
};

// Runs the whole program in `dir` on `driver`; returns its exit code.
int run_program(const std::string& dir, TimedDriver& driver);

} // namespace bench
