// The terminal state of one run: the screen model, the colour setting, the
// output position, the type-ahead buffer and the last key, and the driver
// they are shown on. The xBase screen and keyboard functions act on the
// current one.
//
// Invariants: the type-ahead buffer is the run's one queue of keys: the
// driver hands each key it decodes straight into it, and it holds at most the
// type-ahead setting's number of keys (50; those beyond are dropped);
// LASTKEY() is the last key taken by any key read; keys the device has
// already sent are moved into the buffer before the buffer is looked at, so
// that "is a key waiting?" and "empty the buffer" both see them.
#pragma once

#include "term/color.hpp"
#include "term/driver.hpp"
#include "term/screen.hpp"
#include "vm/current.hpp"
#include "vm/vm.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class Terminal final : private KeySink {
  public:
    // Shows on `driver`; takes its type-ahead size and cancel setting from
    // `vm`'s settings (owning the colour and cursor ones), and names `vm`'s
    // call stack when a run is cancelled. Both outlive the terminal.
    Terminal(Driver& driver, Vm& vm);
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    static Terminal& current() { return Current<Terminal>::get("no terminal is running"); }

    Screen& screen() { return screen_; }
    Driver& driver() { return driver_; }
    ColorSetting& colors() { return colors_; }

    // The colour and cursor settings, for SETCOLOR()/SETCURSOR() and SET()
    // alike. Each returns the value in force before.
    std::string set_colors(std::string_view colors);
    // A shape outside 0 to 4 changes nothing.
    int set_cursor_shape(std::int64_t shape);

    // --- keyboard
    // Moves every key the device has ready into the type-ahead buffer (keys
    // beyond its size are dropped).
    void poll_device();
    // Takes the next key: from the buffer, else from the device, waiting at
    // most `timeout` (nullopt: forever). Sets LASTKEY. Alt+C and Ctrl+Break
    // cancel the run while the cancel setting is on. What only an edit field
    // takes (key::Untypeable, a key::typed_char, a paste) is passed over,
    // a paste with the bell, unless `untypeable` asks for it: then it is
    // returned, and LASTKEY stays as it was.
    enum class Untypeable { PassOver, Report };
    std::optional<int> take_key(std::optional<std::chrono::milliseconds> timeout,
                                Untypeable untypeable = Untypeable::PassOver);
    // The next key without taking it, or 0. Characters that could not be
    // typed waiting at the front are passed over.
    int next_key();
    // The device's bell, for a key refused.
    void bell() { driver_.bell(); }
    int last_key() const { return last_key_; }
    // Empties the buffer (device keys included) and queues `keys`.
    void stuff_keys(const std::deque<int>& keys);
    // Empties the buffer, device keys included; returns how many keys were
    // dropped.
    std::size_t clear_keys();

    // Shows the model on the device now.
    void refresh();

  private:
    // What only an edit field takes, read by another reader.
    void pass_over(int k);
    // A key from the driver, or stuffed: into the buffer while it has room.
    void put(int k) override;
    Current<Terminal> registered_{*this};
    Driver& driver_;
    Vm& vm_;
    Screen screen_;
    ColorSetting colors_;
    std::deque<int> typeahead_;
    int last_key_ = 0;
};

} // namespace rt
