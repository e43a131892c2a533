// The runtime's own command-line switches: words beginning "//" or "--hb:"
// are the runtime's and are taken out of the arguments; the rest go to MAIN.
// A switch's name is read in any case; one the runtime does not know is
// dropped all the same, so that it never reaches the program as a word: the
// GT switch among them, since each build has one terminal driver.
#pragma once

#include <string>
#include <vector>

namespace rt {

struct Switches {
    bool noalert = false;
    std::vector<std::string> args; // what is left for MAIN
};

Switches parse_switches(const std::vector<std::string>& words);

} // namespace rt
