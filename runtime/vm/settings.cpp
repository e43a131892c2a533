// The settings table with the runtime's defaults.
#include "vm/settings.hpp"

#include "vm/ascii.hpp"
#include "vm/vm.hpp"

#include <cassert>

namespace rt {

namespace {
// Decides which settings set() converts through on_off(); one that is not listed takes only a
// value of the type it already holds.
bool is_logical_setting(int n) {
    switch (n) {
    case set::Exact:
    case set::Fixed:
    case set::Exclusive:
    case set::Softseek:
    case set::Unique:
    case set::Deleted:
    case set::Cancel:
    case set::Debug:
    case set::Console:
    case set::Alternate:
    case set::Extra:
    case set::Printer:
    case set::Bell:
    case set::Confirm:
    case set::Escape:
    case set::Insert:
    case set::Exit:
    case set::Intensity:
    case set::Scoreboard:
    case set::Delimiters:
    case set::Wrap:
    case set::Mcenter:
    case set::Scrollbreak: return true;
    default: return false;
    }
}
} // namespace

// An empty result means the value is no on/off answer, and the callers then leave the setting as
// it was.
std::optional<bool> on_off(const Value& v) {
    if (v.is_logical()) return v.logical();
    if (!v.is_string()) return std::nullopt;
    const std::string word = symbol_name(v.string());
    if (word == "ON") return true;
    if (word == "OFF") return false;
    return std::nullopt;
}

// The type stored here is the one a setting keeps, since set() refuses a change of type. Slot 0
// stays NIL because the numbering starts at 1.
Settings::Settings() {
    auto L = [&](int n, bool v) { values_[n] = Value(v); };
    // Value(v) with an int would pick the bool constructor and store a logical, hence Value::of.
    auto N = [&](int n, int v) { values_[n] = Value::of(v); };
    auto C = [&](int n, const char* v) { values_[n] = Value(v); };
    L(set::Exact, false);
    L(set::Fixed, false);
    N(set::Decimals, 2);
    C(set::DateFormat, "mm/dd/yy");
    N(set::Epoch, 1900);
    C(set::Path, "");
    C(set::Default, "");
    L(set::Exclusive, true);
    L(set::Softseek, false);
    L(set::Unique, false);
    L(set::Deleted, false);
    L(set::Cancel, true);
    L(set::Debug, false);
    N(set::Typeahead, 50);
    C(set::Color, "W/N,N/W,N/N,N/N,N/W");
    N(set::Cursor, 1);
    L(set::Console, true);
    L(set::Alternate, false);
    C(set::Altfile, "");
    C(set::Device, "SCREEN");
    L(set::Extra, false);
    C(set::Extrafile, "");
    L(set::Printer, false);
    C(set::Printfile, "");
    N(set::Margin, 0);
    L(set::Bell, false);
    L(set::Confirm, false);
    L(set::Escape, true);
    L(set::Insert, false);
    L(set::Exit, false);
    L(set::Intensity, true);
    L(set::Scoreboard, true);
    L(set::Delimiters, false);
    C(set::Delimchars, "::");
    L(set::Wrap, false);
    N(set::Message, 0);
    L(set::Mcenter, false);
    L(set::Scrollbreak, true);
    N(set::Eventmask, 128); // keyboard events only
}

Value Settings::set(int n, const Value& v) {
    assert(n > 0 && n < set::Count);
    // A hook answers alone: the table entry is neither read nor written here, and the flag tells
    // the hook an assignment from a query.
    if (hooks_[n]) return hooks_[n](v, !v.is_nil());
    Value previous = values_[n];
    if (v.is_nil()) return previous;
    if (is_logical_setting(n)) {
        if (auto on = on_off(v)) values_[n] = Value(*on);
    } else if (values_[n].type_letter() == v.type_letter()) {
        // An unsuitable value is dropped without an error: SET(3, "4") leaves the decimals at 2,
        // as the letters C and N differ.
        values_[n] = v;
    }
    return previous;
}

// Reads the table directly, past any hook; the reference shows whatever a later set() stores
// there.
const Value& Settings::get(int n) const {
    assert(n > 0 && n < set::Count);
    return values_[n];
}

bool Settings::on(int n) const { return get(n).is_logical() && get(n).logical(); }

const std::string& Settings::text(int n) const { return get(n).string(); }

// A fraction is rounded half away from zero, so 2.5 reads as 3.
int Settings::number(int n) const { return static_cast<int>(get(n).number().as_integer()); }

bool Settings::set_century(bool on) {
    bool previous = century_;
    century_ = on;
    // Rewrite the year part of the date format: a run of y letters becomes
    // four (century on) or two (off); the format is upper-cased on the way,
    // as the runtime has always shown it.
    const std::string& f = text(set::DateFormat);
    std::string out;
    for (std::size_t i = 0; i < f.size();) {
        char c = f[i];
        if (c == 'y' || c == 'Y') {
            // The whole run of y letters is replaced at once, so switching on twice does not widen
            // it further: in "mm/dd/yy" i is 6 and j reaches 8, giving "MM/DD/YYYY".
            std::size_t j = i;
            while (j < f.size() && (f[j] == 'y' || f[j] == 'Y')) ++j;
            out += on ? "YYYY" : "YY";
            i = j;
        } else {
            out += upper_ascii(c);
            ++i;
        }
    }
    // Stored only after the loop, because f refers to this very entry while it is being read.
    values_[set::DateFormat] = Value(out);
    return previous;
}

// Replaces any earlier hook; an empty one hands the setting back to the table.
void Settings::set_hook(int n, Hook h) {
    assert(n > 0 && n < set::Count);
    hooks_[n] = std::move(h);
}

} // namespace rt
