// A number held as a double, taken as a whole number: half away from zero,
// the ends of the 64-bit range where it goes past them.
#include "vm/value.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(RealNumberAsInteger, RoundsHalfAwayFromZeroAndStopsAtTheEnds) {
    constexpr auto lo = std::numeric_limits<std::int64_t>::min();
    constexpr auto hi = std::numeric_limits<std::int64_t>::max();
    const struct {
        double value;
        std::int64_t whole;
    } cases[] = {
        {2.5, 3},
        {-2.5, -3},
        {2.4999999999999996, 2},
        {0.49999999999999994, 0}, // adding one half first would give 1
        {-0.5, -1},
        {-0.3, 0},
        {4503599627370497.0, 4503599627370497}, // 2^52 + 1: whole already
        {-9007199254740993.0, -9007199254740992},
        {1e300, hi},
        {-1e300, lo},
        {std::numeric_limits<double>::infinity(), hi},
        {-std::numeric_limits<double>::infinity(), lo},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::Number::real(c.value, 10, 2).as_integer(), c.whole) << c.value;
}

} // namespace
