// Rounding a number to decimal digits.
#include "text/decimal.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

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

} // namespace

std::optional<Decimal> round_decimal(const Number& n, int decimals) {
    if (decimals < 0) decimals = 0;
    const auto places = static_cast<std::size_t>(decimals);
    Decimal d;
    if (n.is_integer()) {
        std::int64_t v = n.as_integer();
        // Through unsigned so that the most negative value has a magnitude too.
        std::uint64_t mag =
            v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
        d.integer = std::to_string(mag);
        d.fraction.assign(places, '0');
        d.negative = v < 0;
        return d;
    }

    double v = n.as_double();
    if (!std::isfinite(v)) return std::nullopt;
    // The shortest fixed form that reads back as the same double: at most
    // 309 integer digits, or some 330 characters for the smallest values.
    char buf[512];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed);
    if (res.ec != std::errc()) return std::nullopt;
    std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));

    std::size_t point = text.find('.');
    std::string ip(text.substr(0, point));
    std::string fp(point == std::string_view::npos ? std::string_view() : text.substr(point + 1));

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
    d.integer = std::move(ip);
    d.fraction = std::move(fp);
    d.negative = v < 0 && !d.is_zero();
    return d;
}

Number number_of_digits(bool negative, std::string_view integer, std::string_view fraction,
                        int width, int decimals) {
    if (integer.empty()) integer = "0";
    if (decimals == 0 && fraction.find_first_not_of('0') == std::string_view::npos) {
        std::int64_t v = 0;
        auto r = std::from_chars(integer.data(), integer.data() + integer.size(), v);
        if (r.ec == std::errc()) return Number::integer(negative ? -v : v, width);
    }
    // The trailing 0 gives the point a digit after it when the fraction is empty.
    std::string all(integer);
    all += '.';
    all += fraction;
    all += '0';
    double v = 0.0;
    auto r = std::from_chars(all.data(), all.data() + all.size(), v);
    if (r.ec != std::errc()) return decimals == 0 ? Number::integer(0, width) : Number::real(0.0, width, decimals);
    if (negative && v != 0.0) v = -v;
    return Number::real(v, width, decimals);
}

} // namespace rt::text
