// The in-memory terminal driver of the tests. Keys come from a script of
// batches: a batch is what the operator has typed by the time the program
// next waits for a key, so the keys of one batch are all "typed ahead" of
// each other. At every blocking key wait the driver keeps a snapshot of the
// screen and only then hands out the next batch. A blocking wait with the
// script used up ends the run as a terminal's closed input does (a hang-up),
// instead of hanging, and the driver notes that it did.
//
// The runtime hands the driver its screen at every look at the keyboard,
// also between the rows of a redraw; the driver counts the cells that
// changed from one look to the next, which is how much drawing the program
// did between two key waits.
#pragma once

#include "term/driver.hpp"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace rt {

class HeadlessDriver : public Driver {
  public:
    explicit HeadlessDriver(DeviceSize size = {}) : size_(size) {}

    // Appends one batch of keys, typed together.
    void type(std::vector<int> batch);
    // Appends each key as a batch of its own.
    void keys(std::initializer_list<int> each);
    // Runs `action` at the n-th blocking key wait (1-based), after its
    // snapshot and before its keys are handed out: the world changing while
    // the operator looks at the screen.
    void on_wait(std::size_t n, std::function<void()> action);

    void start() override { started_ = true; }
    void stop() override { started_ = false; }
    DeviceSize device_size() override { return size_; }
    void set_device_size(DeviceSize s) { size_ = s; }
    void show(const Screen& screen) override {
        shown_ = screen;
        ++shows_;
    }
    bool shows_highlight() const override { return shows_highlight_; }
    // A device without colours or attributes, as some terminals are.
    void set_shows_highlight(bool shows) { shows_highlight_ = shows; }
    // Noted, with the number of the key wait it came after (0: before the
    // first), so that a test can tell which key rang it.
    void bell() override { bells_.push_back(snapshots_.size()); }
    void read_keys(const Screen& screen, std::optional<std::chrono::milliseconds> timeout,
                   KeySink& sink) override;

    // The screen as it stood at each blocking key wait, in order.
    const std::vector<Screen>& snapshots() const { return snapshots_; }
    // For each blocking key wait, the cells changed since the run began,
    // counted from each look at the keyboard to the next.
    const std::vector<std::uint64_t>& cells_drawn() const { return drawn_at_waits_; }
    bool started() const { return started_; }
    std::size_t batches_left() const { return script_.size(); }
    // Whether the program waited for a key after the last scripted one.
    bool script_exhausted() const { return script_exhausted_; }
    // The screen as the device last showed it.
    const Screen& last_shown() const { return shown_; }
    int shows() const { return shows_; }
    // For each time the bell rang, the number of key waits before it.
    const std::vector<std::size_t>& bells() const { return bells_; }

  private:
    void count_drawing(const Screen& screen);

    DeviceSize size_;
    std::deque<std::vector<int>> script_;
    std::vector<Screen> snapshots_;
    Screen looked_at_;
    std::uint64_t drawn_ = 0;
    std::vector<std::uint64_t> drawn_at_waits_;
    std::map<std::size_t, std::function<void()>> actions_;
    Screen shown_;
    int shows_ = 0;
    std::vector<std::size_t> bells_;
    bool started_ = false;
    bool shows_highlight_ = true;
    bool script_exhausted_ = false;
};

} // namespace rt
