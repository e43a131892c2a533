// The drivers of a Windows build: the console driver, which is also the
// default. The curses and plain-terminal names are not in the table; chosen
// here, they fall back to it.
#include "host/platform_drivers.hpp"

#include "term/wincon/wincon_driver.hpp"

namespace rt {

namespace {
std::unique_ptr<Driver> make_console() {
    return std::make_unique<WinConsoleDriver>();
}

constexpr DriverEntry kDrivers[] = {
    {"WIN", make_console},
};
} // namespace

std::span<const DriverEntry> platform_drivers() {
    return kDrivers;
}

} // namespace rt
