// Value accessors and comparisons.
#include "vm/value.hpp"

#include "vm/double_text.hpp"

#include <cassert>
#include <cmath>
#include <limits>

namespace rt {

namespace {

__extension__ using UInt128 = unsigned __int128;

// Through unsigned so that the most negative value has a magnitude too.
UInt128 magnitude(Int128 v) {
    return v < 0 ? UInt128(0) - static_cast<UInt128>(v) : static_cast<UInt128>(v);
}

Int128 power_of_ten(int n) {
    Int128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// Trailing zero units dropped: equal numbers have equal forms.
void normalise(Int128& units, int& scale) {
    while (scale > 0 && units % 10 == 0) {
        units /= 10;
        --scale;
    }
}

// Half away from zero, as std::round rounds, but without the maths library,
// which the program would otherwise load at every start for this alone. A
// double of 2^52 or more is a whole number already.
double round_half_away(double d) {
    constexpr double kWhole = 4503599627370496.0;
    if (!(d > -kWhole && d < kWhole)) return d;
    const auto whole = static_cast<double>(static_cast<std::int64_t>(d));
    const double rest = d - whole;
    if (rest >= 0.5) return whole + 1;
    if (rest <= -0.5) return whole - 1;
    return whole;
}

} // namespace

std::string digits_of(Int128 v) {
    UInt128 m = magnitude(v);
    char buf[40];
    char* p = buf + sizeof buf;
    do {
        *--p = static_cast<char>('0' + static_cast<int>(m % 10));
        m /= 10;
    } while (m != 0);
    return std::string(p, buf + sizeof buf);
}

Number Number::integer(std::int64_t v, int width) { return exact(v, 0, width, 0); }

Number Number::exact(Int128 units, int scale, int width, int decimals) {
    assert(scale >= 0 && scale <= kMaxDigits && decimals >= 0);
    Number n;
    n.exact_ = true;
    n.units_ = units;
    n.scale_ = scale;
    n.width_ = width;
    n.decimals_ = decimals;
    return n;
}

Number Number::real(double v, int width, int decimals) {
    assert(decimals >= 0);
    Number n;
    n.exact_ = false;
    n.d_ = v;
    n.width_ = width;
    n.decimals_ = decimals;
    return n;
}

std::int64_t Number::as_integer() const {
    constexpr auto lo = std::numeric_limits<std::int64_t>::min();
    constexpr auto hi = std::numeric_limits<std::int64_t>::max();
    if (!exact_) {
        if (std::isnan(d_)) return 0;
        const double r = round_half_away(d_);
        if (r <= static_cast<double>(lo)) return lo;
        if (r >= static_cast<double>(hi)) return hi;
        return static_cast<std::int64_t>(r);
    }
    const Int128 p = power_of_ten(scale_);
    Int128 whole = units_ / p;
    const Int128 rest = units_ % p;
    // Half away from zero: the remainder has the sign of the units.
    if (scale_ > 0 && magnitude(rest) * 2 >= static_cast<UInt128>(p)) whole += units_ < 0 ? -1 : 1;
    if (whole < lo) return lo;
    if (whole > hi) return hi;
    return static_cast<std::int64_t>(whole);
}

double Number::as_double() const {
    if (!exact_) return d_;
    // Through the decimal digits, so that the double is the nearest one.
    const double v = nearest_double(digits_of(units_), static_cast<std::size_t>(scale_));
    return units_ < 0 ? -v : v;
}

bool Number::is_zero() const { return exact_ ? units_ == 0 : d_ == 0.0; }

bool Number::operator==(const Number& o) const {
    if (!exact_ || !o.exact_) return as_double() == o.as_double();
    Int128 a = units_, b = o.units_;
    int sa = scale_, sb = o.scale_;
    normalise(a, sa);
    normalise(b, sb);
    return a == b && sa == sb;
}

const Number& Value::number() const {
    assert(is_number());
    return std::get<Number>(v_);
}
const std::string& Value::string() const {
    assert(is_string());
    return std::get<std::string>(v_);
}
Date Value::date() const {
    assert(is_date());
    return std::get<Date>(v_);
}
bool Value::logical() const {
    assert(is_logical());
    return std::get<bool>(v_);
}
const ArrayRef& Value::array() const {
    assert(is_array());
    return std::get<ArrayRef>(v_);
}
const ObjectRef& Value::object() const {
    assert(is_object());
    return std::get<ObjectRef>(v_);
}

char Value::type_letter() const {
    static constexpr char letters[] = {'U', 'N', 'C', 'D', 'L', 'A', 'O'};
    return letters[v_.index()];
}

bool Value::operator==(const Value& o) const {
    if (v_ != o.v_) return false;
    if (!is_string() || code_page_ == o.code_page_) return true;
    for (char c : string())
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

} // namespace rt
