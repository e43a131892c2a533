// The terminal state of a run and its keyboard: type-ahead buffer, last key,
// and the cancel keys.
#include "term/terminal.hpp"

#include "term/keys.hpp"
#include "vm/exit.hpp"
#include "vm/vm.hpp"

#include <algorithm>

namespace rt {

namespace {
// The routine running names itself on the first line; its callers follow as
// the call trace has them.
std::string cancel_message(const Vm& vm) {
    std::string m = "Cancelled at: ";
    if (!vm.frames().empty()) m += Vm::where(vm.frames().back());
    m += "\n";
    const auto callers = vm.trace();
    for (std::size_t i = 1; i < callers.size(); ++i) m += callers[i] + "\n";
    return m;
}
} // namespace

Terminal::Terminal(Driver& driver, Vm& vm) : driver_(driver), vm_(vm) {
    DeviceSize d = driver_.device_size();
    screen_.resize(d.rows, d.cols);
    // The colour and cursor settings are owned here; SET() reaches them
    // through hooks.
    vm_.settings().set_hook(set::Color, [this](const Value& v, bool assign) {
        return Value(assign && v.is_string() ? set_colors(v.string()) : colors_.to_string());
    });
    vm_.settings().set_hook(set::Cursor, [this](const Value& v, bool assign) {
        return Value::of(assign && v.is_number() ? set_cursor_shape(v.number().as_integer())
                                                 : static_cast<int>(screen_.cursor_shape()));
    });
}

Terminal::~Terminal() {
    vm_.settings().set_hook(set::Color, nullptr);
    vm_.settings().set_hook(set::Cursor, nullptr);
}

std::string Terminal::set_colors(std::string_view colors) {
    std::string previous = colors_.to_string();
    colors_.apply(colors);
    return previous;
}

int Terminal::set_cursor_shape(std::int64_t shape) {
    const int previous = static_cast<int>(screen_.cursor_shape());
    // The range check comes before the cast, so only values with an enumerator reach the screen.
    if (shape >= 0 && shape <= 4) screen_.set_cursor_shape(static_cast<CursorShape>(shape));
    return previous;
}

void Terminal::put(int k) {
    std::size_t limit =
        static_cast<std::size_t>(std::max(vm_.settings().number(set::Typeahead), 1));
    if (typeahead_.size() < limit) typeahead_.push_back(k);
}

void Terminal::pass_over(int k) {
    // A paste where nothing takes text: the operator hears that it went
    // nowhere.
    if (k == key::Paste) bell();
}

void Terminal::poll_device() { driver_.read_keys(screen_, std::chrono::milliseconds(0), *this); }

std::optional<int> Terminal::take_key(std::optional<std::chrono::milliseconds> timeout,
                                      Untypeable untypeable) {
    using Clock = std::chrono::steady_clock;
    const std::optional<Clock::time_point> until =
        timeout ? std::optional(Clock::now() + *timeout) : std::nullopt;
    std::optional<int> k;
    for (;;) {
        if (typeahead_.empty()) {
            // The wait itself takes what the device has already sent.
            std::optional<std::chrono::milliseconds> left;
            if (until)
                left =
                    std::max(std::chrono::milliseconds(0),
                             std::chrono::ceil<std::chrono::milliseconds>(*until - Clock::now()));
            driver_.read_keys(screen_, left, *this);
            // Nothing came: the wait ran out.
            if (typeahead_.empty()) return std::nullopt;
        }
        k = typeahead_.front();
        typeahead_.pop_front();
        if (!key::only_for_edits(*k)) break;
        // Not a key: nothing a program could act on.
        if (untypeable == Untypeable::Report) return k;
        pass_over(*k);
    }
    last_key_ = *k;
    if ((*k == key::AltC || *k == key::CtrlBreak) && vm_.settings().on(set::Cancel))
        throw CancelSignal{cancel_message(vm_)};
    return k;
}

int Terminal::next_key() {
    poll_device();
    while (!typeahead_.empty() && key::only_for_edits(typeahead_.front())) {
        pass_over(typeahead_.front());
        typeahead_.pop_front();
    }
    return typeahead_.empty() ? 0 : typeahead_.front();
}

void Terminal::stuff_keys(const std::deque<int>& keys) {
    clear_keys();
    for (int k : keys) put(k);
}

std::size_t Terminal::clear_keys() {
    poll_device();
    const std::size_t dropped = typeahead_.size();
    typeahead_.clear();
    return dropped;
}

void Terminal::refresh() { driver_.show(screen_); }

} // namespace rt
