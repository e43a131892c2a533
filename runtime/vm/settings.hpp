// The runtime's settings, numbered as SET() numbers them. Each holds a value
// (a logical, a number or a text); the layers read them through the typed
// accessors. A few settings belong to another layer (the colour setting lives
// with the screen): for those the owner installs a hook that SET() goes through.
#pragma once

#include "vm/value.hpp"

#include <array>
#include <functional>
#include <optional>

namespace rt {

namespace set {
inline constexpr int Exact = 1, Fixed = 2, Decimals = 3, DateFormat = 4, Epoch = 5, Path = 6,
                     Default = 7, Exclusive = 8, Softseek = 9, Unique = 10, Deleted = 11,
                     Cancel = 12, Debug = 13, Typeahead = 14, Color = 15, Cursor = 16, Console = 17,
                     Alternate = 18, Altfile = 19, Device = 20, Extra = 21, Extrafile = 22,
                     Printer = 23, Printfile = 24, Margin = 25, Bell = 26, Confirm = 27,
                     Escape = 28, Insert = 29, Exit = 30, Intensity = 31, Scoreboard = 32,
                     Delimiters = 33, Delimchars = 34, Wrap = 35, Message = 36, Mcenter = 37,
                     Scrollbreak = 38, Eventmask = 39;
inline constexpr int Count = 40;
} // namespace set

// A value given for an on/off setting: a logical as it is, or the text "ON"
// or "OFF" in any case and with blanks around it; nothing for anything else.
std::optional<bool> on_off(const Value& v);

class Settings {
  public:
    Settings(); // the runtime's defaults

    // SET(n) and SET(n, value): returns the previous value. A logical setting
    // takes .T./.F. or the texts "ON"/"OFF" in any case.
    Value set(int n, const Value& v = Value());
    const Value& get(int n) const;

    bool on(int n) const; // a logical setting
    const std::string& text(int n) const;
    int number(int n) const;

    // The date format currently in force ("mm/dd/yy", or "MM/DD/YYYY" after century on).
    const std::string& date_format() const { return text(set::DateFormat); }
    bool century() const { return century_; }
    // __SETCENTURY: on widens the year of the date format to four digits
    // (and upper-cases it), off narrows it to two. Returns the previous state.
    bool set_century(bool on);

    using Hook = std::function<Value(const Value& newValue, bool assign)>;
    void set_hook(int n, Hook h);

  private:
    std::array<Value, set::Count> values_;
    std::array<Hook, set::Count> hooks_;
    bool century_ = false;
};

} // namespace rt
