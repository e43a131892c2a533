// The runtime's own command-line switches: words beginning "//" or "--hb:"
// are the runtime's and are taken out of the arguments; the rest go to MAIN.
// The terminal driver comes from the GT switch, else from HB_GT.
#pragma once

#include <string>
#include <vector>

namespace rt {

struct Switches {
    bool noalert = false;
    std::string driver;               // upper-case name without "GT", "" = not chosen
    std::vector<std::string> args;    // what is left for MAIN
};

Switches parse_switches(const std::vector<std::string>& words);

// The driver to use: the switch's choice, else the environment's, else
// the default; an unknown name falls back to the default.
std::string choose_driver(const Switches& s, const char* hb_gt_env);

inline constexpr const char* kDefaultDriver = "CRS";

} // namespace rt
