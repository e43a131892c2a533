// A number as decimal digits rounded to a fixed count of decimals: the one
// place where the runtime turns a number into the digits that STR, HB_NTOS
// and the display pictures lay out; and back, the number that the digits
// read from a field or an edit stand for.
//
// An exact number is rounded on its own digits. A double is rounded on the
// number as it reads in decimal (its shortest exact round-trip form), so
// that 2.675 rounds to 2.68 as the operator who typed it expects, not to
// 2.67 as its binary value would. Both round half away from zero.
#pragma once

#include "vm/value.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace rt::text {

struct Decimal {
    bool negative = false; // only when the rounded value is not zero
    std::string integer;   // no leading zeros; "0" for a zero integer part
    std::string fraction;  // exactly the requested count of digits

    bool is_zero() const {
        return integer == "0" && fraction.find_first_not_of('0') == std::string::npos;
    }
};

// Nothing for a value that has no digits (infinite or not a number).
std::optional<Decimal> round_decimal(const Number& n, int decimals);

// The number of a sign and the digits before and after the point (either
// may be empty, read as 0), carrying `width` and `decimals`: exact, and
// never a negative zero. Only more significant digits than an exact number
// holds (38) make it the nearest double; digits that no double holds give 0.
Number number_of_digits(bool negative, std::string_view integer, std::string_view fraction,
                        int width, int decimals);

} // namespace rt::text
