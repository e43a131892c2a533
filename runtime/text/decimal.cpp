// Rounding a number to decimal digits.
#include "text/decimal.hpp"

#include "vm/double_text.hpp"

#include <cmath>
#include <limits>

namespace rt::text {

namespace {

// Adds one unit in the last place of a digit string; returns false when the
// carry runs off the front (all nines).
bool increment(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return true;
        }
        *it = '0';
    }
    return false;
}

void strip_leading_zeros(std::string& s) {
    std::size_t nz = s.find_first_not_of('0');
    // A fresh string rather than an erase at the front: GCC 12 misreads the
    // erase as an overlapping copy in optimised builds.
    s = nz == std::string::npos ? std::string("0") : s.substr(nz);
}

// The digits of |n| before and after the point, exactly as the number
// holds them; nothing for a double that is not finite.
struct Digits {
    bool negative = false;
    std::string integer, fraction;
};

std::optional<Digits> digits(const Number& n) {
    Digits d;
    if (n.is_exact()) {
        std::string all = digits_of(n.units());
        const auto scale = static_cast<std::size_t>(n.scale());
        if (all.size() <= scale) all.insert(0, scale + 1 - all.size(), '0');
        d.integer = all.substr(0, all.size() - scale);
        d.fraction = all.substr(all.size() - scale);
        d.negative = n.units() < 0;
        return d;
    }
    const double v = n.as_double();
    if (!std::isfinite(v)) return std::nullopt;
    FixedDigits text = shortest_fixed(std::fabs(v));
    d.integer = std::move(text.integer);
    d.fraction = std::move(text.fraction);
    d.negative = v < 0;
    return d;
}

} // namespace

std::optional<Decimal> round_decimal(const Number& n, int decimals) {
    if (decimals < 0) decimals = 0;
    const auto places = static_cast<std::size_t>(decimals);
    auto got = digits(n);
    if (!got) return std::nullopt;
    std::string ip = std::move(got->integer), fp = std::move(got->fraction);

    bool round_up = fp.size() > places && fp[places] >= '5';
    if (fp.size() > places)
        fp.resize(places);
    else
        fp.append(places - fp.size(), '0');
    if (round_up) {
        std::string all = ip + fp;
        if (!increment(all)) all.insert(all.begin(), '1');
        ip = all.substr(0, all.size() - places);
        fp = all.substr(all.size() - places);
    }
    strip_leading_zeros(ip);
    Decimal d;
    d.integer = std::move(ip);
    d.fraction = std::move(fp);
    d.negative = got->negative && !d.is_zero();
    return d;
}

Number number_of_digits(bool negative, std::string_view integer, std::string_view fraction,
                        int width, int decimals) {
    const std::size_t lead = integer.find_first_not_of('0');
    integer = lead == std::string_view::npos ? std::string_view() : integer.substr(lead);
    // Zeros at the end of the fraction add no digit the number needs.
    const std::size_t tail = fraction.find_last_not_of('0');
    fraction = tail == std::string_view::npos ? std::string_view() : fraction.substr(0, tail + 1);

    if (integer.size() + fraction.size() <= static_cast<std::size_t>(Number::kMaxDigits)) {
        Int128 units = 0;
        for (std::string_view part : {integer, fraction})
            for (char c : part) units = units * 10 + (c - '0');
        return Number::exact(negative ? -units : units, static_cast<int>(fraction.size()), width,
                             decimals);
    }
    // More digits than any field holds: only a table made by hand has them.
    std::string all(integer);
    all += fraction;
    double v = nearest_double(all, fraction.size());
    if (!(v <= std::numeric_limits<double>::max())) v = 0.0;
    if (negative && v != 0.0) v = -v;
    return Number::real(v, width, decimals);
}

} // namespace rt::text
