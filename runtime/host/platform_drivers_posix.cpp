// The drivers of a POSIX build: the terminal through curses, which is also
// the default. The plain-terminal name and the console driver of other
// systems are not in the table; chosen here, they fall back to it.
#include "host/platform_drivers.hpp"

#include "term/curses/curses_driver.hpp"

namespace rt {

namespace {
std::unique_ptr<Driver> make_curses() { return std::make_unique<CursesDriver>(); }

constexpr DriverEntry kDrivers[] = {
    {"CRS", make_curses},
};
} // namespace

std::span<const DriverEntry> platform_drivers() { return kDrivers; }

} // namespace rt
