// A number's conversions: a double taken as a whole number (half away from
// zero, the ends of the 64-bit range where it goes past them); a double's
// decimal digits, those of its shortest form that reads back as the same
// double; and digits as a double, the nearest one.
#include "text/decimal.hpp"
#include "vm/value.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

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

// Zeros before the last digits of a long fraction.
std::string zeros(std::size_t n, const char* then) { return std::string(n, '0') + then; }

TEST(RealNumberDigits, AreItsShortestFormRoundedHalfAwayFromZero) {
    constexpr double kLargest = std::numeric_limits<double>::max();
    const struct {
        double value;
        int decimals;
        std::string shown;
    } cases[] = {
        {0.1, 20, "0.10000000000000000000"},
        {2.675, 2, "2.68"}, // 2.67499999999999982236431605997495353221893310546875
        {0.5, 0, "1"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.49999999999999994, 0, "0"},
        {1e-7, 7, "0.0000001"}, // 9.99...e-8, just below its power of ten
        // 2^-24: the nearest 16 digits (...062, a tie to even) read back as
        // another double, the next ones up as this one.
        {5.9604644775390625e-08, 24, "0.000000059604644775390630"},
        // 2^50 + 0.75 and + 0.25: .7 and .8 (.2 and .3) both read back, the
        // even one is the shortest form.
        {1125899906842624.75, 2, "1125899906842624.80"},
        {1125899906842624.25, 2, "1125899906842624.20"},
        {4503599627370495.5, 0, "4503599627370496"},
        {4503599627370495.5, 1, "4503599627370495.5"},
        {9007199254740994.0, 0, "9007199254740994"},
        // Whole doubles: their significant digits, zeros after them.
        {1e23, 0, "100000000000000000000000"},         // 99999999999999991611392
        {5.57427380217039e16, 0, "55742738021703900"}, // 55742738021703904
        {5.57427380217039e16, 2, "55742738021703900.00"},
        {9223372036854775808.0, 0, "9223372036854776000"}, // 2^63
        {4503599627370496.0, 0, "4503599627370496"},       // 2^52: all 16 needed
        {9.5e17, 0, "950000000000000000"},                 // one digit rounds up to 1e18
        // 2^-792: its 16 digits read back as the double below it, which a
        // strtod that misses near powers of two takes for it.
        {0x1p-792, 255, "0." + zeros(238, "38392238435728152")},
        {1e300, 0, "1" + std::string(300, '0')},
        {kLargest, 0, "17976931348623157" + std::string(292, '0')},
        {1e-300, 300, "0." + zeros(299, "1")},
        {5e-324, 324, "0." + zeros(323, "5")},
        {5e-324, 323, "0." + zeros(322, "1")},
        {-5e-324, 323, "-0." + zeros(322, "1")},
        {-5e-324, 2, "0.00"},
        {-0.0, 2, "0.00"},
        {0.0, 0, "0"},
    };
    for (const auto& c : cases) {
        const auto d = rt::text::round_decimal(rt::Number::real(c.value), c.decimals);
        ASSERT_TRUE(d.has_value()) << c.shown;
        std::string shown = (d->negative ? "-" : "") + d->integer;
        if (!d->fraction.empty()) shown += "." + d->fraction;
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(DigitsAsANumber, AreTheNearestDoubleTiesToEven) {
    const std::string tiny_digits = "4940656458412465441765687928682213723651"; // 2^-1074
    const struct {
        bool negative;
        std::string integer, fraction;
        double value;
    } cases[] = {
        // Exact: as many digits as a field holds.
        {false, "", "1", 0.1},
        {true, "2", "675", -2.675},
        {false, "9007199254740993", "", 9007199254740992.0}, // 2^53 + 1
        {false, "9007199254740995", "", 9007199254740996.0},
        {false, "9007199254740993", "00000000000000000001", 9007199254740994.0},
        {false, "", "12345678901234567890123456789012345678",
         0.12345678901234567890123456789012345678},
        {false, "", zeros(37, "5"), 5e-38},
        // More digits than any field: the double straight away.
        {false, "1", "00000000000000011102230246251565404236316680908203125", 1.0},
        {false, "1", "000000000000000111022302462515654042363166809082031250000000001",
         1.0000000000000002},
        {false, "1234567890123456789012345678901234567890", "",
         1234567890123456789012345678901234567890.0},
        {false, "", zeros(238, "3839223843572815"), 0x1.fffffffffffffp-793}, // below 2^-792
        {false, "", zeros(323, tiny_digits.c_str()), 5e-324},
        {true, "", zeros(323, tiny_digits.c_str()), -5e-324},
        // Beyond what a double holds: 0, never a negative one.
        {false, "1" + std::string(400, '0'), "", 0.0},
        {true, "", zeros(400, tiny_digits.c_str()), 0.0},
    };
    for (const auto& c : cases) {
        const rt::Number n = rt::text::number_of_digits(c.negative, c.integer, c.fraction, 0, 0);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(n.as_double()),
                  std::bit_cast<std::uint64_t>(c.value))
            << c.integer << "." << c.fraction << " gave " << n.as_double();
    }
}

} // namespace
