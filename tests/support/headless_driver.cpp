// Scripted keys and screen snapshots.
#include "support/headless_driver.hpp"

#include "vm/exit.hpp"

namespace rt {

void HeadlessDriver::type(std::vector<int> batch) { script_.push_back(std::move(batch)); }

void HeadlessDriver::keys(std::initializer_list<int> each) {
    for (int k : each) script_.push_back({k});
}

void HeadlessDriver::on_wait(std::size_t n, std::function<void()> action) {
    actions_[n] = std::move(action);
}

void HeadlessDriver::count_drawing(const Screen& screen) {
    // A resize redraws everything.
    if (screen.rows() != looked_at_.rows() || screen.cols() != looked_at_.cols()) {
        drawn_ += static_cast<std::uint64_t>(screen.rows() * screen.cols());
    } else {
        for (int r = 0; r < screen.rows(); ++r)
            for (int c = 0; c < screen.cols(); ++c)
                if (!(screen.at(r, c) == looked_at_.at(r, c))) ++drawn_;
    }
    looked_at_ = screen;
}

void HeadlessDriver::read_keys(const Screen& screen,
                               std::optional<std::chrono::milliseconds> timeout, KeySink& sink) {
    count_drawing(screen);
    // A batch is handed out whole at a blocking wait; a look finds nothing
    // more until the next wait.
    if (timeout && timeout->count() == 0) return;
    show(screen);
    snapshots_.push_back(screen);
    drawn_at_waits_.push_back(drawn_);
    if (auto a = actions_.find(snapshots_.size()); a != actions_.end()) a->second();
    // Skip empty batches: they only mark a key wait.
    while (!script_.empty() && script_.front().empty()) script_.pop_front();
    if (script_.empty()) {
        if (timeout) return;
        script_exhausted_ = true;
        // The terminal drivers end a run whose input closed as a hang-up.
        constexpr int hang_up = 1;
        throw TerminateSignal{hang_up};
    }
    for (int k : script_.front()) sink.put(k);
    script_.pop_front();
}

} // namespace rt
