// Scripted keys and screen snapshots.
#include "term/headless/headless_driver.hpp"

namespace rt {

void HeadlessDriver::type(std::vector<int> batch) { script_.push_back(std::move(batch)); }

void HeadlessDriver::keys(std::initializer_list<int> each) {
    for (int k : each) script_.push_back({k});
}

void HeadlessDriver::on_wait(std::size_t n, std::function<void()> action) {
    actions_[n] = std::move(action);
}

std::optional<int> HeadlessDriver::read_key(const Screen& screen,
                                            std::optional<std::chrono::milliseconds> timeout) {
    // Keys left from the current batch are returned at once, with no show, snapshot or wait
    // counted, even to a call with a zero timeout.
    if (!current_.empty()) {
        int k = current_.front();
        current_.pop_front();
        return k;
    }
    bool blocking = !timeout || timeout->count() > 0;
    if (!blocking) return std::nullopt;
    show(screen);
    snapshots_.push_back(screen);
    // The new snapshot is already counted, so the first wait looks up 1. The script is examined
    // only afterwards, so keys the action appends can serve this same wait.
    if (auto a = actions_.find(snapshots_.size()); a != actions_.end()) a->second();
    // Skip empty batches: they only mark a key wait.
    while (!script_.empty() && script_.front().empty()) script_.pop_front();
    if (script_.empty()) {
        if (timeout) return std::nullopt;
        throw ScriptExhausted();
    }
    // The front batch cannot be empty here. From {5, 6} this call returns 5 and leaves 6 for the
    // next.
    current_.assign(script_.front().begin(), script_.front().end());
    script_.pop_front();
    int k = current_.front();
    current_.pop_front();
    return k;
}

} // namespace rt
