// The two informative arguments, --help and --version: answered on standard
// output before the runtime starts, so that asking what the program is never
// touches the terminal or a table. Any other argument is left to the runtime
// and the program, which ignore it.
#pragma once

#include <cstdio>
#include <optional>

namespace varneli {

// The program's name, as --version and the run's own messages give it.
inline constexpr const char* kProgramName = "varneli";

// When the arguments ask for the usage or the version, writes it to `out`
// and gives the exit code; otherwise nothing.
std::optional<int> answer_info_request(int argc, char** argv, std::FILE* out);

} // namespace varneli
