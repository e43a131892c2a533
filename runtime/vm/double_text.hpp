// A double to and from decimal digits, correctly rounded both ways: the
// nearest double to a digit string, and the shortest fixed form of a double
// that reads back as the same double. The C++ library's own conversions
// would do, but they bring in the maths library, and with it a shared
// library more to load at every start; these stand on the C library's
// snprintf, exact in glibc and in mingw-w64's own (which its headers put in
// place of the Windows runtime's), and on strtod only for a first guess,
// which exact integer arithmetic then settles: mingw-w64's misses by a unit
// in the last place near some powers of two.
//
// No locale enters: strtod is given the digits with an exponent and without
// a point, and the point that snprintf writes is only skipped, whatever
// character the numeric locale makes it (the program leaves LC_NUMERIC at
// "C" anyway).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// The double nearest to digits x 10^-scale (decimal digits only, none read
// as 0), ties to even; infinity beyond the largest double.
double nearest_double(std::string_view digits, std::size_t scale);

// The digits of a finite, non-negative double in fixed notation, with the
// fewest significant digits that read back as the same double, and of those
// the nearest to it (ties to even), zeros in the places after them: "0.1"
// for 0.1, "100000000000000000000000" for 1e23 (whose exact value is
// 99999999999999991611392). The fraction is empty for a whole number.
struct FixedDigits {
    std::string integer, fraction;
};
FixedDigits shortest_fixed(double v);

} // namespace rt
