// The one place that turns the operator's choice of terminal driver into a
// driver. It knows every driver the platform's build has (a table per
// platform, its first entry the default); nothing else in the runtime or the
// program names a concrete driver, so that everything above the factory runs
// the same on any driver, the in-memory one of the tests included.
#pragma once

#include "host/switches.hpp"
#include "term/driver.hpp"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace rt {

// The name of the driver to start: the GT switch's, else the environment's
// (HB_GT, with or without a leading "GT", in any case), else `fallback`. A
// chosen name that is not among `known` gives `fallback` as well: a program
// started with a driver this build lacks still comes up on the terminal.
std::string choose_driver(const Switches& s, const char* hb_gt_env,
                          std::span<const std::string_view> known, std::string_view fallback);

// The driver chosen from the switches and HB_GT among the platform's drivers,
// not yet started.
std::unique_ptr<Driver> make_driver(const Switches& s, const char* hb_gt_env);

} // namespace rt
