// Choosing and making the terminal driver. The choice itself knows no driver:
// it gets the names and the default, so that its order (switch, environment,
// default) can be checked with names of any kind.
#include "host/driver_factory.hpp"

#include "host/platform_drivers.hpp"
#include "vm/vm.hpp"

#include <algorithm>
#include <vector>

namespace rt {

namespace {
std::string without_gt(std::string name) {
    name = symbol_name(name);
    if (name.rfind("GT", 0) == 0) name = name.substr(2);
    return name;
}
} // namespace

std::string choose_driver(const Switches& s, const char* hb_gt_env,
                          std::span<const std::string_view> known, std::string_view fallback) {
    std::string pick = s.driver;
    if (pick.empty() && hb_gt_env && *hb_gt_env) pick = without_gt(hb_gt_env);
    if (std::find(known.begin(), known.end(), pick) == known.end()) return std::string(fallback);
    return pick;
}

std::unique_ptr<Driver> make_driver(const Switches& s, const char* hb_gt_env) {
    const auto drivers = platform_drivers();
    std::vector<std::string_view> names;
    for (const auto& d : drivers) names.push_back(d.name);
    const std::string pick = choose_driver(s, hb_gt_env, names, drivers.front().name);
    const auto entry = std::find_if(drivers.begin(), drivers.end(),
                                    [&](const DriverEntry& d) { return d.name == pick; });
    return entry->make();
}

} // namespace rt
