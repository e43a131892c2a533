// The runtime's own command-line switches: words beginning "//" or "--hb:"
// are the runtime's and are taken out of the arguments; the rest go to MAIN.
// A switch's name is read in any case; one the runtime does not know is
// dropped all the same, so that it never reaches the program as a word.
//
// The choice of terminal driver knows no driver: it gets the names and the
// default, so that its order (switch, environment, default) holds for names
// of any kind.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct Switches {
    bool noalert = false;
    std::string driver;            // upper-case name without "GT", "" = not chosen
    std::vector<std::string> args; // what is left for MAIN
};

Switches parse_switches(const std::vector<std::string>& words);

// The name of the driver to start: the GT switch's, else the environment's
// (HB_GT, with or without a leading "GT", in any case), else `fallback`. A
// chosen name that is not among `known` gives `fallback` as well: a program
// started with a driver this build lacks still comes up on the terminal.
std::string choose_driver(const Switches& s, const char* hb_gt_env,
                          std::span<const std::string_view> known, std::string_view fallback);

} // namespace rt
