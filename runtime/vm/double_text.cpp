// Reading: up to 15 digits and 22 decimals take one division of two exact
// doubles; more are compared exactly, in whole numbers, with the midpoints
// between the double that strtod gives and its neighbours, and the double
// moved until it is the nearest.
//
// Writing: the shortest fixed form is searched for one count of fraction
// digits at a time, from the fewest that can hold the double's first
// significant digit: at each count snprintf gives the nearest such decimal,
// and the first that reads back is the answer. Seventeen significant digits
// always do. A whole double from 2^52 on has no fraction digit to drop: its
// significant digits are searched for one count at a time instead, the
// places after them zeros.
#include "vm/double_text.hpp"

#include <bit>
#include <cassert>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace rt {

namespace {

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A whole number of any size, 32 bits a limb, the lowest first, with no
// zero limb on top.
class Whole {
  public:
    explicit Whole(std::uint64_t v) {
        for (; v != 0; v >>= 32) limbs_.push_back(static_cast<std::uint32_t>(v));
    }

    void multiply_add(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (std::uint32_t& limb : limbs_) {
            carry += std::uint64_t{limb} * factor;
            limb = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    }

    void times_power_of_ten(std::size_t n) {
        for (; n >= 9; n -= 9) multiply_add(1000000000, 0);
        multiply_add(static_cast<std::uint32_t>(kPowersOfTen[n]), 0);
    }

    void times_power_of_two(std::size_t n) {
        if (limbs_.empty()) return;
        limbs_.insert(limbs_.begin(), n / 32, 0);
        if (n % 32 != 0) multiply_add(std::uint32_t{1} << (n % 32), 0);
    }

    friend int compare(const Whole& a, const Whole& b) {
        if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        for (std::size_t i = a.limbs_.size(); i-- > 0;)
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        return 0;
    }

  private:
    std::vector<std::uint32_t> limbs_;
};

// digits x 10^-scale, exactly.
struct Exact {
    Whole digits;
    std::size_t scale;
};

// The sign of exact - odd x 2^power.
int compare(const Exact& exact, std::uint64_t odd, int power) {
    Whole left = exact.digits, right(odd);
    right.times_power_of_ten(exact.scale);
    if (power >= 0)
        right.times_power_of_two(static_cast<std::size_t>(power));
    else
        left.times_power_of_two(static_cast<std::size_t>(-power));
    return compare(left, right);
}

double of_bits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

// The double nearest to `exact`, found from one near it (a C library's
// strtod may miss by a unit in the last place close to a power of two) by
// comparing `exact` with the midpoints to its neighbours.
double nearest_of(const Exact& exact, double near) {
    constexpr std::uint64_t kFraction = (std::uint64_t{1} << 52) - 1;
    constexpr std::uint64_t kInfinity = std::uint64_t{0x7FF} << 52;
    for (;;) {
        const auto bits = std::bit_cast<std::uint64_t>(near);
        // near = units x 2^power; infinity as 2^1024, the double past the
        // largest.
        const auto biased = static_cast<int>(bits >> 52);
        const std::uint64_t units = biased == 0 ? bits : (bits & kFraction) | (kFraction + 1);
        const int power = (biased == 0 ? 1 : biased) - 1075;
        if (bits != 0) {
            // The double below a power of two is half as far as the one above.
            const bool closer_below = (bits & kFraction) == 0 && biased > 1;
            const int c = closer_below ? compare(exact, 4 * units - 1, power - 2)
                                       : compare(exact, 2 * units - 1, power - 1);
            if (c < 0) {
                near = of_bits(bits - 1);
                continue;
            }
            if (c == 0) return (bits & 1) != 0 ? of_bits(bits - 1) : near;
        }
        if (bits != kInfinity) {
            const int c = compare(exact, 2 * units + 1, power - 1);
            if (c > 0) {
                near = of_bits(bits + 1);
                continue;
            }
            if (c == 0) return (bits & 1) != 0 ? of_bits(bits + 1) : near;
        }
        return near;
    }
}

// The digits of v in fixed notation with `places` fraction digits, rounded
// to nearest, ties to even. A double's fixed form has at most 309 integer
// digits, and no more fraction digits are asked for than 17 past the first
// significant one (at most 340 in all).
FixedDigits fixed(double v, int places) {
    char buf[400];
    const int n = std::snprintf(buf, sizeof buf, "%.*f", places, v);
    const std::string_view text(buf,
                                n > 0 && n < int{sizeof buf} ? static_cast<std::size_t>(n) : 0);
    const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    while (i < text.size() && is_digit(text[i])) ++i;
    FixedDigits f;
    f.integer = std::string(text.substr(0, i));
    // The point, in whatever form the numeric locale writes it.
    while (i < text.size() && !is_digit(text[i])) ++i;
    f.fraction = std::string(text.substr(i));
    return f;
}

// The power of ten of v's first significant digit (0 for zero).
int decimal_exponent(double v) {
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, "%.16e", v);
    const std::string_view text(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
    const std::size_t e = text.find('e');
    int exponent = 0;
    if (e != std::string_view::npos) {
        const char* first = text.data() + e + 1;
        if (*first == '+') ++first;
        std::from_chars(first, text.data() + text.size(), exponent);
    }
    return exponent;
}

// One unit more in the last digit.
void add_last_unit(FixedDigits& f) {
    std::string all = f.integer + f.fraction;
    auto it = all.rbegin();
    for (; it != all.rend() && *it == '9'; ++it) *it = '0';
    if (it == all.rend())
        all.insert(all.begin(), '1');
    else
        ++*it;
    const std::size_t split = all.size() - f.fraction.size();
    f.fraction = all.substr(split);
    f.integer = all.substr(0, split);
}

double read_back(const FixedDigits& f) {
    return nearest_double(f.integer + f.fraction, f.fraction.size());
}

// The shortest digits of a whole double, from 2^52 on, where the fixed
// search above has no fraction digit left to drop: the fewest significant
// digits that read back, the places after them zeros.
FixedDigits shortest_whole(double v) {
    const int exponent = decimal_exponent(v);
    for (int significant = 1; significant <= exponent; ++significant) {
        char buf[40];
        const int n = std::snprintf(buf, sizeof buf, "%.*e", significant - 1, v);
        const std::string_view text(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
        const std::size_t e = text.find('e');
        std::string digits;
        for (char c : text.substr(0, e))
            if (c >= '0' && c <= '9') digits += c;
        // Rounding may carry into the next power of ten (9.99e16 as 1.0e17).
        int power = exponent;
        const char* first = text.data() + e + 1;
        if (*first == '+') ++first;
        std::from_chars(first, text.data() + text.size(), power);
        const auto zeros = static_cast<std::size_t>(power + 1 - significant);
        FixedDigits f{digits + std::string(zeros, '0'), ""};
        const double back = read_back(f);
        if (back == v) return f;
        // As in the fixed search: the decimal above may read back where the
        // nearer one below does not.
        if (back < v) {
            FixedDigits up{digits, ""};
            add_last_unit(up);
            up.integer += std::string(zeros, '0');
            if (read_back(up) == v) return up;
        }
    }
    return fixed(v, 0);
}

} // namespace

double nearest_double(std::string_view digits, std::size_t scale) {
    const std::size_t lead = digits.find_first_not_of('0');
    if (lead == std::string_view::npos) return 0.0;
    digits.remove_prefix(lead);
    // Up to 15 digits and 22 decimals both the digits and the power of ten
    // are doubles exactly, and one division rounds correctly.
    if (digits.size() <= 15 && scale <= 22) {
        std::uint64_t units = 0;
        for (char c : digits) units = units * 10 + static_cast<std::uint64_t>(c - '0');
        return static_cast<double>(units) / kPowersOfTen[scale];
    }
    // Past the largest double, or short of half the smallest one.
    const auto point = static_cast<std::int64_t>(digits.size()) - static_cast<std::int64_t>(scale);
    if (point > 310) return std::numeric_limits<double>::infinity();
    if (point < -324) return 0.0;
    Exact exact{Whole(0), scale};
    for (std::size_t i = 0; i < digits.size(); i += 9) {
        const std::string_view chunk = digits.substr(i, 9);
        std::uint32_t value = 0;
        for (char c : chunk) value = value * 10 + static_cast<std::uint32_t>(c - '0');
        exact.digits.multiply_add(static_cast<std::uint32_t>(kPowersOfTen[chunk.size()]), value);
    }
    std::string text(digits);
    text += "e-";
    text += std::to_string(scale);
    return nearest_of(exact, std::strtod(text.c_str(), nullptr));
}

FixedDigits shortest_fixed(double v) {
    assert(v >= 0 && v <= std::numeric_limits<double>::max());
    // From 2^52 on every double is a whole number: its shortest form has
    // no fraction, and of its integer digits only the significant ones that
    // tell it from its neighbours.
    constexpr double kWhole = 4503599627370496.0;
    if (v >= kWhole) return shortest_whole(v);
    // A double just below a power of ten may read as that power: 1e-7 is
    // 9.99...e-8, and its shortest form has one fraction digit fewer than
    // its first significant digit asks for.
    int places = -decimal_exponent(v) - 1;
    if (places < 0) places = 0;
    for (;; ++places) {
        FixedDigits f = fixed(v, places);
        const double back = read_back(f);
        if (back == v) return f;
        // Below a power of two the doubles are twice as close as above it,
        // so a decimal above v may read back where the nearer one below does
        // not; never the other way round.
        if (back < v) {
            add_last_unit(f);
            if (read_back(f) == v) return f;
        }
    }
}

} // namespace rt
