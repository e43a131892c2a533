// The terminal drivers one platform's build has, by the name the GT switch
// and HB_GT give them. Each platform has its own source for this table, chosen
// by the build; the first entry is the platform's default. Only the driver
// factory reads it.
#pragma once

#include "term/driver.hpp"

#include <memory>
#include <span>
#include <string_view>

namespace rt {

struct DriverEntry {
    std::string_view name;                 // upper case, without "GT"
    std::unique_ptr<Driver> (*make)();
};

std::span<const DriverEntry> platform_drivers();

} // namespace rt
